#include "engine/voice/Filter.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tvl
{

namespace
{
using Complex = std::complex<double>;

/*  Each structure's linear response at a point on the unit circle, given as the unit delay
    zInv = e^(-j omega). A trapezoidal integrator of gain g is the bilinear transform, so each
    state-variable or ladder section answers as its analogue prototype at
    s = (1 - zInv) / (g (1 + zInv)), that is at j tan (omega / 2) / g. */

Complex prototypeS (float g, Complex zInv)
{
    return (1.0 - zInv) / ((double) g * (1.0 + zInv));
}

Complex svfResponse (FilterType type, const SvfCoeffs& c, Complex zInv)
{
    const Complex s = prototypeS (c.g, zInv);
    const Complex denominator = s * s + (double) c.damping * s + 1.0;

    switch (type)
    {
        case FilterType::svf_bp:    return (double) c.damping * s / denominator;
        case FilterType::svf_hp:    return s * s / denominator;
        case FilterType::svf_notch: return (s * s + 1.0) / denominator;
        default:                    return 1.0 / denominator;
    }
}

// One stage y = z + (x - z) G, z' = y + (x - z) G is G (1 + zInv) / (1 - (1 - 2 G) zInv); the
// zero-delay feedback is taken after stage 4 for both slopes.
Complex ladderResponse (bool twoPole, const LadderCoeffs& c, Complex zInv)
{
    const double G = c.G;
    const Complex stage = G * (1.0 + zInv) / (1.0 - (1.0 - 2.0 * G) * zInv);
    const Complex stage2 = stage * stage;
    const Complex stage4 = stage2 * stage2;
    return (double) c.makeup * (twoPole ? stage2 : stage4) / (1.0 + (double) c.feedback * stage4);
}

// The read interpolates between the samples ceil (delay) and ceil (delay) - 1 old; the line takes
// the input plus the fed-back read after the damping low-pass.
Complex combResponse (const CombCoeffs& c, double omega)
{
    const double whole = std::ceil ((double) c.delaySamples);
    const double frac = whole - (double) c.delaySamples;
    const Complex read = (1.0 - frac) * std::polar (1.0, -omega * whole) + frac * std::polar (1.0, -omega * (whole - 1.0));
    const double dampingCoeff = kCombDamping;
    const Complex damping = dampingCoeff / (1.0 - (1.0 - dampingCoeff) * std::polar (1.0, -omega));
    return (double) kCombOutputShare * (1.0 + read / (1.0 - (double) c.feedback * damping * read));
}

Complex formantResponse (const FormantCoeffs& bands, Complex zInv)
{
    Complex sum;

    for (size_t k = 0; k < bands.size(); ++k)
        sum += (double) kFormantWeights[k] * svfResponse (FilterType::svf_bp, bands[k], zInv);

    return (double) kFormantGain * sum;
}
} // namespace

float Filter::gainAt (const FilterSettings& settings, float hz) noexcept
{
    if (! (hz < 0.5f * settings.sampleRate))
        return 0.0f;

    Coeffs c;
    designType (c, settings.type, settings.cutoffHz, settings.resonance, settings.sampleRate,
                combLineLength (settings.sampleRate));

    const double omega = 2.0 * std::numbers::pi * (double) hz / (double) settings.sampleRate;
    const Complex zInv = std::polar (1.0, -omega);
    Complex wet;

    switch (settings.type)
    {
        case FilterType::ladder_lp24: wet = ladderResponse (false, c.ladder, zInv); break;
        case FilterType::ladder_lp12: wet = ladderResponse (true, c.ladder, zInv); break;
        case FilterType::comb:        wet = combResponse (c.comb, omega); break;
        case FilterType::formant:     wet = formantResponse (c.formant, zInv); break;
        default:                      wet = svfResponse (settings.type, c.svf, zInv); break;
    }

    const double mix = settings.mix;
    return (float) std::abs (mix * wet + (1.0 - mix));
}

} // namespace tvl
