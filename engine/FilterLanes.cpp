#include "engine/Filter.h"
#include "engine/FilterTanh.h"

#include <cassert>
#include <cstring>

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
    std::array<Row, 7> coeffs;   // ladder: G, G2, G3, stateNorm, feedback, inputNorm, makeup; svf: g, gPlusDamping, norm, damping
    Row driveGain, driveOutputGain, mix;
    Row output;                  // ladder: 1 for the 12 dB slope; svf: 0 low-pass, 1 band-pass, 2 high-pass, 3 notch
    std::array<Row, 4> state;    // ladder: z1 to z4; svf: s1, s2
    std::array<Row, kRenderStep> samples;   // the dry input, replaced by the output
    std::array<Row, kRenderStep> driven;    // the input after the drive, where a lane is driven
};

// A silent lane: no gain, no drive, no input.
void clearLane (Lanes& lanes, size_t lane, int numSamples) noexcept
{
    for (auto& row : lanes.coeffs)
        row[lane] = 0.0f;

    for (auto& row : lanes.state)
        row[lane] = 0.0f;

    lanes.driveGain[lane] = 1.0f;
    lanes.driveOutputGain[lane] = lanes.mix[lane] = lanes.output[lane] = 0.0f;

    for (int t = 0; t < numSamples; ++t)
        lanes.samples[(size_t) t][lane] = 0.0f;
}

[[gnu::always_inline]] inline Floats8 load (const Row& row, int vector) noexcept
{
    Floats8 v;
    std::memcpy (&v, row.data() + vector * kLanes, sizeof (v));
    return v;
}

[[gnu::always_inline]] inline void store (Row& row, int vector, Floats8 v) noexcept
{
    std::memcpy (row.data() + vector * kLanes, &v, sizeof (v));
}

[[gnu::always_inline]] inline Floats8 ladderStage (Floats8 in, Floats8& z, Floats8 G) noexcept
{
    const Floats8 v = (in - z) * G;
    const Floats8 y = z + v;
    z = y + v;
    return y;
}

#if defined (__x86_64__)
 #define TVL_LANE_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define TVL_LANE_CLONES
#endif

/*  The scalar filters with their drive and dry/wet mix (Filter.cpp), lane by lane with the same
    operations in the same order and no contraction (the AVX2 clone leaves FMA out), so each lane
    gives the scalar bits. One filter run sample by sample is latency bound; numVectors vectors
    side by side fill the vector units. The drive does not depend on the filter's state, so it
    runs first over the whole step. */
template <Structure structure, bool anyDriven, int numVectors>
TVL_LANE_CLONES void runLanes (Lanes& lanes, int numSamples) noexcept
{
    if constexpr (anyDriven)
    {
        for (int v = 0; v < numVectors; ++v)
        {
            const Floats8 driveGain = load (lanes.driveGain, v);
            const Floats8 driveOutputGain = load (lanes.driveOutputGain, v);
            const Ints8 driven = driveGain > 1.0f;

            for (int t = 0; t < numSamples; ++t)
            {
                const Floats8 x = load (lanes.samples[(size_t) t], v);
                const Floats8 shaped = filterTanh (x * driveGain) * driveOutputGain;
                store (lanes.driven[(size_t) t], v, driven ? shaped : x);
            }
        }
    }

    std::array<std::array<Floats8, numVectors>, 7> c;
    std::array<std::array<Floats8, numVectors>, 4> z;
    std::array<Floats8, numVectors> mix, output;

    for (int v = 0; v < numVectors; ++v)
    {
        const auto i = (size_t) v;

        for (size_t k = 0; k < c.size(); ++k)
            c[k][i] = load (lanes.coeffs[k], v);

        for (size_t k = 0; k < z.size(); ++k)
            z[k][i] = load (lanes.state[k], v);

        mix[i] = load (lanes.mix, v);
        output[i] = load (lanes.output, v);
    }

    for (int t = 0; t < numSamples; ++t)
    {
        auto& row = lanes.samples[(size_t) t];

        for (int v = 0; v < numVectors; ++v)
        {
            const auto i = (size_t) v;
            const Floats8 dry = load (row, v);
            const Floats8 x = anyDriven ? load (lanes.driven[(size_t) t], v) : dry;
            Floats8 wet;

            if constexpr (structure == Structure::ladder)
            {
                const Floats8 G = c[0][i];
                const Floats8 s = (c[2][i] * z[0][i] + c[1][i] * z[1][i] + G * z[2][i] + z[3][i]) * c[3][i];
                const Floats8 u = (x - c[4][i] * s) * c[5][i];
                const Floats8 y1 = ladderStage (filterTanh (u), z[0][i], G);
                const Floats8 y2 = ladderStage (y1, z[1][i], G);
                const Floats8 y3 = ladderStage (y2, z[2][i], G);
                const Floats8 y4 = ladderStage (y3, z[3][i], G);
                wet = (output[i] > 0.5f ? y2 : y4) * c[6][i];
            }
            else
            {
                const Floats8 g = c[0][i], damping = c[3][i];
                Floats8& s1 = z[0][i];
                Floats8& s2 = z[1][i];
                const Floats8 hp = (x - c[1][i] * s1 - s2) * c[2][i];
                const Floats8 bp = g * hp + s1;
                const Floats8 lp = g * bp + s2;
                s1 = bp + g * hp;
                s2 = lp + g * bp;

                const Floats8 o = output[i];
                wet = o == 1.0f ? damping * bp : o == 2.0f ? hp : o == 3.0f ? x - damping * bp : lp;
            }

            store (row, v, dry + (wet - dry) * mix[i]);
        }
    }

    for (int v = 0; v < numVectors; ++v)
        for (size_t k = 0; k < z.size(); ++k)
            store (lanes.state[k], v, z[k][(size_t) v]);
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
            const auto& c = filter.coeffs;
            anyDriven = anyDriven || c.drive.isOn();

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto lane = (size_t) (2 * k + ch);
                const auto& m = filter.memories[(size_t) ch];

                if constexpr (structure == Structure::ladder)
                {
                    const float values[] = { c.ladder.G, c.ladder.G2, c.ladder.G3, c.ladder.stateNorm,
                                             c.ladder.feedback, c.ladder.inputNorm, c.ladder.makeup };
                    for (size_t i = 0; i < lanes.coeffs.size(); ++i)
                        lanes.coeffs[i][lane] = values[i];

                    for (size_t i = 0; i < 4; ++i)
                        lanes.state[i][lane] = m.z[i];

                    lanes.output[lane] = filter.type == FilterType::ladder_lp12 ? 1.0f : 0.0f;
                }
                else
                {
                    const float values[] = { c.svf.g, c.svf.gPlusDamping, c.svf.norm, c.svf.damping, 0.0f, 0.0f, 0.0f };
                    for (size_t i = 0; i < lanes.coeffs.size(); ++i)
                        lanes.coeffs[i][lane] = values[i];

                    lanes.state[0][lane] = m.s1;
                    lanes.state[1][lane] = m.s2;
                    lanes.state[2][lane] = lanes.state[3][lane] = 0.0f;
                    lanes.output[lane] = svfOutputOf (filter.type);
                }

                lanes.driveGain[lane] = c.drive.gain;
                lanes.driveOutputGain[lane] = c.drive.outputGain;
                lanes.mix[lane] = mixes[f];

                const float* in = ch == 0 ? lefts[f] : rights[f];

                for (int t = 0; t < numSamples; ++t)
                    lanes.samples[(size_t) t][lane] = in[t];
            }
        }

        const int numVectors = (2 * numPending + kLanes - 1) / kLanes;

        for (int lane = 2 * numPending; lane < numVectors * kLanes; ++lane)
            clearLane (lanes, (size_t) lane, numSamples);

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

                float* out = ch == 0 ? lefts[f] : rights[f];

                for (int t = 0; t < numSamples; ++t)
                    out[t] = lanes.samples[(size_t) t][lane];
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
        Floats8 x;
        std::memcpy (&x, in + i, sizeof (x));
        x = filterTanh (x * drive.gain) * drive.outputGain;
        std::memcpy (out + i, &x, sizeof (x));
    }

    for (; i < n; ++i)
        out[i] = filterTanh (in[i] * drive.gain) * drive.outputGain;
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
