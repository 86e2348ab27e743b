#include "engine/voice/Filter.h"
#include "engine/dsp/FastTanh.h"

#include <cassert>
#include <type_traits>

#pragma GCC diagnostic ignored "-Wpsabi"   // lane helpers are inlined, see LaneVector.h

namespace tvl
{

namespace
{
// Up to four vectors of lanes run interleaved, so that one filter's latency hides behind the others.
constexpr int kMaxVectors = 4;
constexpr int kMaxLanes = kMaxVectors * kLanes;
using Row = std::array<float, kMaxLanes>;

// The two structures that run in lanes; comb and formant filters run one by one.
enum class Structure
{
    ladder,
    svf
};

/*  Up to 32 channels (16 stereo filters) of one structure side by side, one lane each: what the
    lane kernels read and write. Left uninitialised: the lanes of the vectors in use are filled,
    unused ones with neutral values that are never written back. */
struct Lanes
{
    Row cutoffHz, resonance, sampleRate;   // as given to set: the lanes design their own coefficients
    Row driveGain, driveOutputGain, mix;
    Row output;                  // ladder: 1 for the 12 dB slope; svf: 0 low-pass, 1 band-pass, 2 high-pass, 3 notch
    std::array<Row, 4> state;    // ladder: z1 to z4; svf: s1, s2
    std::array<float*, kMaxLanes> channels;   // each lane's samples, read and then overwritten; null for an unused lane
};

// A silent lane: a harmless design, no drive, no input.
void clearLane (Lanes& lanes, size_t lane) noexcept
{
    lanes.cutoffHz[lane] = 1000.0f;
    lanes.resonance[lane] = 0.0f;
    lanes.sampleRate[lane] = 48000.0f;

    for (auto& row : lanes.state)
        row[lane] = 0.0f;

    lanes.driveGain[lane] = 1.0f;
    lanes.driveOutputGain[lane] = lanes.mix[lane] = lanes.output[lane] = 0.0f;
    lanes.channels[lane] = nullptr;
}

[[gnu::always_inline]] inline Floats8 loadRow (const Row& row, int vector) noexcept
{
    return loadLanes (row.data() + vector * kLanes);
}

[[gnu::always_inline]] inline void storeRow (Row& row, int vector, Floats8 v) noexcept
{
    storeLanes (row.data() + vector * kLanes, v);
}

/*  Samples of the lanes' channels into rows of one sample each (toRows) and back: eight
    channels by eight samples at a time through a transpose, a short tail lane by lane. */
template <int numVectors>
[[gnu::always_inline]] inline void toRows (const Lanes& lanes, std::array<Row, kRenderStep>& rows, int numSamples) noexcept
{
    int t = 0;

    for (; t + kLanes <= numSamples; t += kLanes)
    {
        for (int v = 0; v < numVectors; ++v)
        {
            std::array<Floats8, kLanes> m;

            for (size_t c = 0; c < kLanes; ++c)
            {
                const float* channel = lanes.channels[(size_t) v * kLanes + c];
                m[c] = channel != nullptr ? loadLanes (channel + t) : Floats8 {};
            }

            transposeLanes (m.data());

            for (size_t k = 0; k < kLanes; ++k)
                storeRow (rows[(size_t) t + k], v, m[k]);
        }
    }

    for (; t < numSamples; ++t)
        for (size_t lane = 0; lane < (size_t) numVectors * kLanes; ++lane)
            rows[(size_t) t][lane] = lanes.channels[lane] != nullptr ? lanes.channels[lane][t] : 0.0f;
}

template <int numVectors>
[[gnu::always_inline]] inline void fromRows (const Lanes& lanes, const std::array<Row, kRenderStep>& rows, int numSamples) noexcept
{
    int t = 0;

    for (; t + kLanes <= numSamples; t += kLanes)
    {
        for (int v = 0; v < numVectors; ++v)
        {
            std::array<Floats8, kLanes> m;

            for (size_t k = 0; k < kLanes; ++k)
                m[k] = loadRow (rows[(size_t) t + k], v);

            transposeLanes (m.data());

            for (size_t c = 0; c < kLanes; ++c)
                if (float* channel = lanes.channels[(size_t) v * kLanes + c])
                    storeLanes (channel + t, m[c]);
        }
    }

    for (; t < numSamples; ++t)
        for (size_t lane = 0; lane < (size_t) numVectors * kLanes; ++lane)
            if (float* channel = lanes.channels[lane])
                channel[t] = rows[(size_t) t][lane];
}

[[gnu::always_inline]] inline Floats8 ladderStage (Floats8 in, Floats8& z, Floats8 G) noexcept
{
    const Floats8 v = (in - z) * G;
    const Floats8 y = z + v;
    z = y + v;
    return y;
}

/*  The scalar filters with their drive and dry/wet mix (Filter.cpp), lane by lane with the same
    operations in the same order and no contraction (the AVX2 clone leaves FMA out), so each lane
    gives the scalar bits. One filter run sample by sample is latency bound; numVectors vectors
    side by side fill the vector units, and the drive, which does not depend on the filter's
    state, fills the gaps of the recursion. */
template <Structure structure, bool anyDriven, int numVectors>
TVL_LANE_CLONES void runLanes (Lanes& lanes, int numSamples) noexcept
{
    std::array<Row, kRenderStep> samples;
    toRows<numVectors> (lanes, samples, numSamples);

    using Coeffs = std::conditional_t<structure == Structure::ladder, BasicLadderCoeffs<Floats8>, BasicSvfCoeffs<Floats8>>;
    std::array<Coeffs, numVectors> coeffs;
    std::array<std::array<Floats8, numVectors>, 4> z;
    std::array<Floats8, numVectors> mix, output, driveGain, driveOutputGain;
    std::array<Ints8, numVectors> driven;

    for (int v = 0; v < numVectors; ++v)
    {
        const auto i = (size_t) v;

        // The steps of Filter::design, eight filters at a time.
        const Floats8 sampleRate = loadRow (lanes.sampleRate, v);
        const Floats8 cutoff = clampCutoff (loadRow (lanes.cutoffHz, v), sampleRate);
        const Floats8 resonance = clampResonance (loadRow (lanes.resonance, v));
        const Floats8 g = integratorGain (cutoff, sampleRate);

        if constexpr (structure == Structure::ladder)
            coeffs[i] = designLadder (g, resonance);
        else
            coeffs[i] = designSvf (g, svfDamping (resonance));

        for (size_t k = 0; k < z.size(); ++k)
            z[k][i] = loadRow (lanes.state[k], v);

        mix[i] = loadRow (lanes.mix, v);
        output[i] = loadRow (lanes.output, v);
        driveGain[i] = loadRow (lanes.driveGain, v);
        driveOutputGain[i] = loadRow (lanes.driveOutputGain, v);
        driven[i] = driveGain[i] > 1.0f;
    }

    for (int t = 0; t < numSamples; ++t)
    {
        auto& row = samples[(size_t) t];

        for (int v = 0; v < numVectors; ++v)
        {
            const auto i = (size_t) v;
            const Floats8 dry = loadRow (row, v);
            Floats8 x = dry;

            if constexpr (anyDriven)
                x = driven[i] ? fastTanh (dry * driveGain[i]) * driveOutputGain[i] : dry;

            Floats8 wet;

            if constexpr (structure == Structure::ladder)
            {
                const auto& c = coeffs[i];
                const Floats8 G = c.G;
                const Floats8 s = (c.G3 * z[0][i] + c.G2 * z[1][i] + G * z[2][i] + z[3][i]) * c.stateNorm;
                const Floats8 u = (x - c.feedback * s) * c.inputNorm;
                const Floats8 y1 = ladderStage (fastTanh (u), z[0][i], G);
                const Floats8 y2 = ladderStage (y1, z[1][i], G);
                const Floats8 y3 = ladderStage (y2, z[2][i], G);
                const Floats8 y4 = ladderStage (y3, z[3][i], G);
                wet = (output[i] > 0.5f ? y2 : y4) * c.makeup;
            }
            else
            {
                const auto& c = coeffs[i];
                const Floats8 g = c.g, damping = c.damping;
                Floats8& s1 = z[0][i];
                Floats8& s2 = z[1][i];
                const Floats8 hp = (x - c.gPlusDamping * s1 - s2) * c.norm;
                const Floats8 bp = g * hp + s1;
                const Floats8 lp = g * bp + s2;
                s1 = bp + g * hp;
                s2 = lp + g * bp;

                const Floats8 o = output[i];
                wet = o == 1.0f ? damping * bp : o == 2.0f ? hp : o == 3.0f ? x - damping * bp : lp;
            }

            storeRow (row, v, dry + (wet - dry) * mix[i]);
        }
    }

    for (int v = 0; v < numVectors; ++v)
        for (size_t k = 0; k < z.size(); ++k)
            storeRow (lanes.state[k], v, z[k][(size_t) v]);

    fromRows<numVectors> (lanes, samples, numSamples);
}

template <Structure structure, bool anyDriven>
void runLanes (Lanes& lanes, int numVectors, int numSamples) noexcept
{
    switch (numVectors)
    {
        case 1:  runLanes<structure, anyDriven, 1> (lanes, numSamples); break;
        case 2:  runLanes<structure, anyDriven, 2> (lanes, numSamples); break;
        case 3:  runLanes<structure, anyDriven, 3> (lanes, numSamples); break;
        default: runLanes<structure, anyDriven, 4> (lanes, numSamples); break;
    }
}

template <Structure structure>
void runLanes (Lanes& lanes, bool anyDriven, int numVectors, int numSamples) noexcept
{
    if (anyDriven)
        runLanes<structure, true> (lanes, numVectors, numSamples);
    else
        runLanes<structure, false> (lanes, numVectors, numSamples);
}

bool isLadder (FilterType type) noexcept
{
    return type == FilterType::ladder_lp24 || type == FilterType::ladder_lp12;
}

// Every value that is none of the other types runs the state-variable low-pass, as in process.
bool isSvf (FilterType type) noexcept
{
    return ! isLadder (type) && type != FilterType::comb && type != FilterType::formant;
}

float svfOutputOf (FilterType type) noexcept
{
    switch (type)
    {
        case FilterType::svf_bp:    return 1.0f;
        case FilterType::svf_hp:    return 2.0f;
        case FilterType::svf_notch: return 3.0f;
        default:                    return 0.0f;
    }
}
}

/*  Lane 2k is pending filter k's left channel, lane 2k + 1 its right. */
struct Filter::LanePass
{
    static constexpr int maxFilters = kMaxLanes / 2;

    std::array<int, maxFilters> pending {};
    int numPending = 0;

    template <Structure structure>
    void run (Filter* const* filters, float* const* lefts, float* const* rights, const float* mixes, int numSamples) noexcept
    {
        Lanes lanes;
        bool anyDriven = false;

        for (int k = 0; k < numPending; ++k)
        {
            const int f = pending[(size_t) k];
            const Filter& filter = *filters[f];
            const auto& drive = filter.coeffs.drive;
            anyDriven = anyDriven || drive.isOn();

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto lane = (size_t) (2 * k + ch);
                const auto& m = filter.memories[(size_t) ch];

                lanes.cutoffHz[lane] = filter.cutoffHz;
                lanes.resonance[lane] = filter.resonance;
                lanes.sampleRate[lane] = filter.sampleRate;

                if constexpr (structure == Structure::ladder)
                {
                    for (size_t i = 0; i < 4; ++i)
                        lanes.state[i][lane] = m.z[i];

                    lanes.output[lane] = filter.type == FilterType::ladder_lp12 ? 1.0f : 0.0f;
                }
                else
                {
                    lanes.state[0][lane] = m.s1;
                    lanes.state[1][lane] = m.s2;
                    lanes.state[2][lane] = lanes.state[3][lane] = 0.0f;
                    lanes.output[lane] = svfOutputOf (filter.type);
                }

                lanes.driveGain[lane] = drive.gain;
                lanes.driveOutputGain[lane] = drive.outputGain;
                lanes.mix[lane] = mixes[f];
                lanes.channels[lane] = ch == 0 ? lefts[f] : rights[f];
            }
        }

        const int numVectors = (2 * numPending + kLanes - 1) / kLanes;

        for (int lane = 2 * numPending; lane < numVectors * kLanes; ++lane)
            clearLane (lanes, (size_t) lane);

        runLanes<structure> (lanes, anyDriven, numVectors, numSamples);

        for (int k = 0; k < numPending; ++k)
        {
            const int f = pending[(size_t) k];

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto lane = (size_t) (2 * k + ch);
                auto& m = filters[f]->memories[(size_t) ch];

                if constexpr (structure == Structure::ladder)
                {
                    for (size_t i = 0; i < 4; ++i)
                        m.z[i] = lanes.state[i][lane];
                }
                else
                {
                    m.s1 = lanes.state[0][lane];
                    m.s2 = lanes.state[1][lane];
                }
            }
        }

        numPending = 0;
    }
};

TVL_LANE_CLONES void Filter::driveSamples (const float* in, float* out, int n, const DriveCoeffs& drive) noexcept
{
    int i = 0;

    for (; i + kLanes <= n; i += kLanes)
    {
        storeLanes (out + i, fastTanh (loadLanes (in + i) * drive.gain) * drive.outputGain);
    }

    for (; i < n; ++i)
        out[i] = fastTanh (in[i] * drive.gain) * drive.outputGain;
}

void Filter::processBlocks (Filter* const* filters, float* const* lefts, float* const* rights,
                            const float* mixes, int count, int numSamples) noexcept
{
    assert (numSamples >= 0 && numSamples <= kRenderStep);
    LanePass ladders, svfs;

    for (int f = 0; f < count; ++f)
    {
        const FilterType type = filters[f]->type;

        if (isLadder (type) || isSvf (type))
        {
            auto& pass = isLadder (type) ? ladders : svfs;
            pass.pending[(size_t) pass.numPending++] = f;

            if (pass.numPending == LanePass::maxFilters)
            {
                if (isLadder (type))
                    ladders.run<Structure::ladder> (filters, lefts, rights, mixes, numSamples);
                else
                    svfs.run<Structure::svf> (filters, lefts, rights, mixes, numSamples);
            }
        }
        else
        {
            filters[f]->processBlock (lefts[f], rights[f], numSamples, mixes[f]);
        }
    }

    if (ladders.numPending > 0)
        ladders.run<Structure::ladder> (filters, lefts, rights, mixes, numSamples);

    if (svfs.numPending > 0)
        svfs.run<Structure::svf> (filters, lefts, rights, mixes, numSamples);
}

} // namespace tvl
