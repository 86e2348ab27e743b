#include "engine/voice/Filter.h"
#include "engine/dsp/FastTanh.h"

#include <algorithm>
#include <cassert>

namespace tvl
{

namespace
{
struct SvfOutputs
{
    float lp, bp, hp;
};

// Trapezoidal integrators; the instantaneous feedback loop is solved through norm.
inline SvfOutputs svfTick (float x, float& s1, float& s2, const SvfCoeffs& c) noexcept
{
    const float hp = (x - c.gPlusDamping * s1 - s2) * c.norm;
    const float bp = c.g * hp + s1;
    const float lp = c.g * bp + s2;
    s1 = bp + c.g * hp;
    s2 = lp + c.g * bp;
    return { lp, bp, hp };
}

inline float ladderStage (float in, float& z, float G) noexcept
{
    const float v = (in - z) * G;
    const float y = z + v;
    z = y + v;
    return y;
}

// The four stages always run, because the feedback is taken after stage 4 in both slopes.
template <bool twoPole>
inline float ladderTick (float x, std::array<float, 4>& z, const LadderCoeffs& c) noexcept
{
    // The memories' share of stage 4's output; with it the feedback resolves without a unit delay.
    const float s = (c.G3 * z[0] + c.G2 * z[1] + c.G * z[2] + z[3]) * c.stateNorm;
    const float u = (x - c.feedback * s) * c.inputNorm;

    // The tanh keeps the loop bounded at feedback above 4, where a linear ladder would run away.
    const float y1 = ladderStage (fastTanh (u), z[0], c.G);
    const float y2 = ladderStage (y1, z[1], c.G);
    const float y3 = ladderStage (y2, z[2], c.G);
    const float y4 = ladderStage (y3, z[3], c.G);
    return (twoPole ? y2 : y4) * c.makeup;
}

inline float formantTick (float x, std::array<float, 3>& s1, std::array<float, 3>& s2, const FormantCoeffs& c) noexcept
{
    const float bp1 = svfTick (x, s1[0], s2[0], c[0]).bp;
    const float bp2 = svfTick (x, s1[1], s2[1], c[1]).bp;
    const float bp3 = svfTick (x, s1[2], s2[2], c[2]).bp;
    return (kFormantWeights[0] * c[0].damping * bp1 + kFormantWeights[1] * c[1].damping * bp2
            + kFormantWeights[2] * c[2].damping * bp3) * kFormantGain;
}

inline float combTick (float x, float* line, int length, int write, float& damping, const CombCoeffs& c) noexcept
{
    float p = (float) write - c.delaySamples;

    if (p < 0.0f)
        p += (float) length;

    // p is never negative here, so truncation is the floor.
    int i = (int) p;
    const float frac = p - (float) i;

    if (i >= length)
        i -= length;

    const int j = (i + 1 == length) ? 0 : i + 1;
    const float y = line[i] + (line[j] - line[i]) * frac;

    damping += (y - damping) * kCombDamping;
    line[write] = fastTanh (damping * c.feedback + x);
    return (x + y) * kCombOutputShare;
}

inline float driveTick (float x, const DriveCoeffs& c) noexcept
{
    return fastTanh (x * c.gain) * c.outputGain;
}

/*  The drive of up to kRenderStep samples of both channels, taken before the filter runs: it
    does not depend on the filter's state, so it runs in lanes (Filter::driveSamples) with the
    same bits as driveTick. Undriven, the input passes as it is. */
template <bool driven>
struct DrivenInputs
{
    DrivenInputs (const float* left, const float* right, int n, const DriveCoeffs& c) noexcept
    {
        if constexpr (driven)
        {
            Filter::driveSamples (left, drivenLeft.data(), n, c);
            Filter::driveSamples (right, drivenRight.data(), n, c);
        }
    }

    float left (int i, float dry) const noexcept { return driven ? drivenLeft[(size_t) i] : dry; }
    float right (int i, float dry) const noexcept { return driven ? drivenRight[(size_t) i] : dry; }

    std::array<float, kRenderStep> drivenLeft, drivenRight;
};
}

void Filter::prepare (const ProcessSpec& spec)
{
    assert (spec.sampleRate > 0.0);
    const int length = combLineLength ((float) spec.sampleRate);

    for (auto& line : combLines)
        line.assign ((size_t) length, 0.0f);

    // A delay designed for a longer line would read outside this one.
    designed = false;
    reset();
}

void Filter::reset() noexcept
{
    memories = {};

    for (auto& line : combLines)
        std::fill (line.begin(), line.end(), 0.0f);

    combWrite = 0;
}

void Filter::set (FilterType newType, float newCutoffHz, float newResonance, float newDrive, float newSampleRate) noexcept
{
    assert (newSampleRate > 0.0f);
    type = newType;
    cutoffHz = newCutoffHz;
    resonance = newResonance;
    sampleRate = newSampleRate;
    designed = false;

    // The drive rarely moves from step to step, and its square root is worth skipping.
    if (newDrive != drive)
    {
        drive = newDrive;
        coeffs.drive = designDrive (drive);
    }
}

void Filter::design() noexcept
{
    designType (coeffs, type, cutoffHz, resonance, sampleRate, getCombLineLength());
    designed = true;
}

void Filter::designType (Coeffs& c, FilterType type, float cutoffHz, float resonance, float sampleRate,
                         int combLength) noexcept
{
    const float cutoff = clampCutoff (cutoffHz, sampleRate);
    const float r = clampResonance (resonance);
    const float g = integratorGain (cutoff, sampleRate);

    // Each type reads only its own coefficients, and every change of type comes with a set.
    switch (type)
    {
        case FilterType::ladder_lp24:
        case FilterType::ladder_lp12:
            c.ladder = designLadder (g, r);
            break;
        case FilterType::comb:
            c.comb = designComb (cutoff, r, sampleRate, combLength);
            break;
        case FilterType::formant:
            c.formant = designFormant (cutoff, r, sampleRate);
            break;
        default:
            c.svf = designSvf (g, svfDamping (r));
            break;
    }
}

template <FilterType kind>
float Filter::tick (float x, Memories& m, const Coeffs& c) noexcept
{
    if constexpr (kind == FilterType::ladder_lp24 || kind == FilterType::ladder_lp12)
    {
        return ladderTick<kind == FilterType::ladder_lp12> (x, m.z, c.ladder);
    }
    else if constexpr (kind == FilterType::formant)
    {
        return formantTick (x, m.formant1, m.formant2, c.formant);
    }
    else
    {
        const auto out = svfTick (x, m.s1, m.s2, c.svf);

        if constexpr (kind == FilterType::svf_bp)
            return c.svf.damping * out.bp;
        else if constexpr (kind == FilterType::svf_hp)
            return out.hp;
        else if constexpr (kind == FilterType::svf_notch)
            return x - c.svf.damping * out.bp;
        else
            return out.lp;
    }
}

float Filter::combSample (int channel, float x) noexcept
{
    auto& line = combLines[(size_t) channel];
    const int length = (int) line.size();

    if (length == 0)
        return 0.0f;

    const float y = combTick (x, line.data(), length, combWrite, memories[(size_t) channel].combDamping, coeffs.comb);

    if (channel == 1 && ++combWrite == length)
        combWrite = 0;

    return y;
}

float Filter::process (int channel, float x) noexcept
{
    assert (channel == 0 || channel == 1);
    designIfChanged();

    if (coeffs.drive.isOn())
        x = driveTick (x, coeffs.drive);

    auto& m = memories[(size_t) channel];

    switch (type)
    {
        case FilterType::svf_bp:      return tick<FilterType::svf_bp> (x, m, coeffs);
        case FilterType::svf_hp:      return tick<FilterType::svf_hp> (x, m, coeffs);
        case FilterType::svf_notch:   return tick<FilterType::svf_notch> (x, m, coeffs);
        case FilterType::ladder_lp24: return tick<FilterType::ladder_lp24> (x, m, coeffs);
        case FilterType::ladder_lp12: return tick<FilterType::ladder_lp12> (x, m, coeffs);
        case FilterType::comb:        return combSample (channel, x);
        case FilterType::formant:     return tick<FilterType::formant> (x, m, coeffs);
        default:                      return tick<FilterType::svf_lp> (x, m, coeffs);
    }
}

template <FilterType kind, bool driven>
void Filter::runBlock (float* left, float* right, int numSamples, float mix) noexcept
{
    const Coeffs c = coeffs;
    Memories l = memories[0];
    Memories r = memories[1];

    for (int start = 0; start < numSamples; start += kRenderStep)
    {
        const int len = std::min (kRenderStep, numSamples - start);
        float* blockL = left + start;
        float* blockR = right + start;
        DrivenInputs<driven> in (blockL, blockR, len, c.drive);

        for (int i = 0; i < len; ++i)
        {
            const float dryL = blockL[i];
            const float dryR = blockR[i];
            const float wetL = tick<kind> (in.left (i, dryL), l, c);
            const float wetR = tick<kind> (in.right (i, dryR), r, c);
            blockL[i] = dryL + (wetL - dryL) * mix;
            blockR[i] = dryR + (wetR - dryR) * mix;
        }
    }

    memories[0] = l;
    memories[1] = r;
}

template <bool driven>
void Filter::runCombBlock (float* left, float* right, int numSamples, float mix) noexcept
{
    const int length = getCombLineLength();

    if (length == 0)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = left[i] + (0.0f - left[i]) * mix;
            right[i] = right[i] + (0.0f - right[i]) * mix;
        }

        return;
    }

    const CombCoeffs c = coeffs.comb;
    const DriveCoeffs d = coeffs.drive;
    float* lineL = combLines[0].data();
    float* lineR = combLines[1].data();
    float dampingL = memories[0].combDamping;
    float dampingR = memories[1].combDamping;
    int write = combWrite;

    for (int start = 0; start < numSamples; start += kRenderStep)
    {
        const int len = std::min (kRenderStep, numSamples - start);
        float* blockL = left + start;
        float* blockR = right + start;
        DrivenInputs<driven> in (blockL, blockR, len, d);

        for (int i = 0; i < len; ++i)
        {
            const float dryL = blockL[i];
            const float dryR = blockR[i];
            const float wetL = combTick (in.left (i, dryL), lineL, length, write, dampingL, c);
            const float wetR = combTick (in.right (i, dryR), lineR, length, write, dampingR, c);

            if (++write == length)
                write = 0;

            blockL[i] = dryL + (wetL - dryL) * mix;
            blockR[i] = dryR + (wetR - dryR) * mix;
        }
    }

    memories[0].combDamping = dampingL;
    memories[1].combDamping = dampingR;
    combWrite = write;
}

template <bool driven>
void Filter::dispatchBlock (float* left, float* right, int numSamples, float mix) noexcept
{
    switch (type)
    {
        case FilterType::svf_bp:      runBlock<FilterType::svf_bp, driven> (left, right, numSamples, mix); break;
        case FilterType::svf_hp:      runBlock<FilterType::svf_hp, driven> (left, right, numSamples, mix); break;
        case FilterType::svf_notch:   runBlock<FilterType::svf_notch, driven> (left, right, numSamples, mix); break;
        case FilterType::ladder_lp24: runBlock<FilterType::ladder_lp24, driven> (left, right, numSamples, mix); break;
        case FilterType::ladder_lp12: runBlock<FilterType::ladder_lp12, driven> (left, right, numSamples, mix); break;
        case FilterType::comb:        runCombBlock<driven> (left, right, numSamples, mix); break;
        case FilterType::formant:     runBlock<FilterType::formant, driven> (left, right, numSamples, mix); break;
        default:                      runBlock<FilterType::svf_lp, driven> (left, right, numSamples, mix); break;
    }
}

void Filter::processBlock (float* left, float* right, int numSamples, float mix) noexcept
{
    designIfChanged();

    if (coeffs.drive.isOn())
        dispatchBlock<true> (left, right, numSamples, mix);
    else
        dispatchBlock<false> (left, right, numSamples, mix);
}

} // namespace tvl
