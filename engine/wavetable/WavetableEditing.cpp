/*
 * Edits frames by way of their spectra: samples become complex bins, the bins are measured, built
 * or blended, and an inverse transform returns samples. Reading and building harmonics use
 * opposite scale factors, so amplitudes survive the round trip. Smoothing alone works directly on
 * the samples. Morphing replaces the whole frame list and hands it to the importer's normaliser,
 * because blended frames can peak at any level.
 */
#include "engine/wavetable/WavetableEditing.h"

#include "engine/wavetable/Fft.h"
#include "engine/wavetable/WavetableImport.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tvl::wtimport
{

namespace
{
    using Complex = std::complex<double>;

    // Bins 1 to 1023 are the harmonics a frame can hold in sine and cosine phase alike.
    constexpr int kHighestHarmonic = kFrameSize / 2 - 1;

    std::vector<Complex> spectrumOf (const std::vector<float>& frame)
    {
        // The bins start at zero, so a short frame is padded with silence and an empty one gives
        // an empty spectrum; samples beyond the frame size are ignored.
        std::vector<Complex> bins ((size_t) kFrameSize);
        const size_t count = std::min (frame.size(), bins.size());

        for (size_t n = 0; n < count; ++n)
            bins[n] = Complex ((double) frame[n], 0.0);

        fft (bins, false);
        return bins;
    }

    std::vector<float> realPartsOf (const std::vector<Complex>& cycle)
    {
        // The imaginary parts are dropped. With mirrored conjugate bins they hold only rounding
        // error, but a DC bin turning from phase 0 to pi in a morph is imaginary halfway, and that
        // part vanishes here.
        std::vector<float> frame (cycle.size());

        for (size_t n = 0; n < cycle.size(); ++n)
            frame[n] = (float) cycle[n].real();

        return frame;
    }

    // Unwraps the second phase so the blend turns along the shorter arc.
    double nearestPhase (double from, double to) noexcept
    {
        constexpr double pi = std::numbers::pi;

        if (to - from > pi)
            to -= 2.0 * pi;

        // From 3.0 to -3.0 the gap is 6.0, so the target becomes about 3.28 and the midpoint 3.14;
        // without this the midpoint would be 0, the opposite phase.
        if (from - to > pi)
            to += 2.0 * pi;

        return to;
    }

    std::vector<float> morphFrame (const std::vector<Complex>& first, const std::vector<Complex>& last, double d)
    {
        std::vector<Complex> bins ((size_t) kFrameSize);

        for (size_t j = 0; j < bins.size(); ++j)
        {
            // Magnitude and phase are blended apart so that opposed harmonics do not cancel: 100
            // at phase 0 and 300 at phase pi meet halfway at 200, where adding the bins would
            // leave 100.
            const double magnitude = std::abs (first[j]) * (1.0 - d) + std::abs (last[j]) * d;
            const double phaseFirst = std::arg (first[j]);
            const double phaseLast = nearestPhase (phaseFirst, std::arg (last[j]));
            const double phase = phaseFirst * (1.0 - d) + phaseLast * d;
            bins[j] = Complex (magnitude * std::cos (phase), magnitude * std::sin (phase));
        }

        // Mirror the lower half so the cycle comes out real; DC and Nyquist keep their blend.
        for (int k = 1; k <= kHighestHarmonic; ++k)
            bins[(size_t) (kFrameSize - k)] = std::conj (bins[(size_t) k]);

        fft (bins, true);
        return realPartsOf (bins);
    }
}

std::vector<float> harmonics (const std::vector<float>& frame, int count)
{
    std::vector<float> amplitudes ((size_t) std::max (count, 0), 0.0f);
    const auto bins = spectrumOf (frame);
    // A count of 2000 measures 1023 harmonics and leaves the rest at zero; a negative count skips
    // the loop.
    const int measured = std::min (count, kHighestHarmonic);

    for (int i = 0; i < measured; ++i)
    {
        const Complex bin = bins[(size_t) i + 1];
        amplitudes[(size_t) i] = (float) (2.0 * std::hypot (bin.real(), bin.imag()) / (double) kFrameSize);
    }

    return amplitudes;
}

std::vector<float> fromHarmonics (const std::vector<float>& amplitudes)
{
    std::vector<Complex> bins ((size_t) kFrameSize);
    const int count = (int) std::min (amplitudes.size(), (size_t) kHighestHarmonic);
    // A sine of amplitude 0.5 needs bins of magnitude 1024 x 0.5 = 512, which `harmonics` reads
    // back as 2 x 512 / 2048 = 0.5.
    constexpr double binScale = kFrameSize / 2;

    for (int i = 0; i < count; ++i)
    {
        const double a = (double) amplitudes[(size_t) i];
        bins[(size_t) i + 1] = Complex (0.0, -binScale * a);
        bins[(size_t) (kFrameSize - 1 - i)] = Complex (0.0, binScale * a);
    }

    fft (bins, true);
    return realPartsOf (bins);
}

void smooth (std::vector<float>& frame, float amount)
{
    const float scaled = amount * 6.0f;

    // Truncation towards zero: only amounts at or below -1/6 give a negative pass count.
    if (! (scaled > -1.0f))
        return;

    // An amount of 0 still makes one pass, 0.5 makes four and 1 makes seven. NaN has already
    // returned, since its comparison fails.
    const int passes = (int) scaled + 1;
    const size_t n = frame.size();
    std::vector<float> previous;

    for (int pass = 0; pass < passes && n > 0; ++pass)
    {
        // Each pass reads from a copy; in place, the left neighbour would already be smoothed.
        previous = frame;

        for (size_t j = 0; j < n; ++j)
            frame[j] = 0.25f * previous[(j + n - 1) % n] + 0.5f * previous[j] + 0.25f * previous[(j + 1) % n];
    }
}

void morphFill (WavetableData& data, int count)
{
    if (data.frames.empty())
        return;

    // At least two frames keep the divisor `numFrames - 1` above zero; five frames use d = 0,
    // 0.25, 0.5, 0.75 and 1.
    const int numFrames = count < 3 ? 2 : std::min (count, kMaxFrames);
    const auto first = spectrumOf (data.frames.front());
    const auto last = spectrumOf (data.frames.back());

    std::vector<std::vector<float>> frames;
    frames.reserve ((size_t) numFrames);

    for (int i = 0; i < numFrames; ++i)
        frames.push_back (morphFrame (first, last, (double) i / (double) (numFrames - 1)));

    data.frames = std::move (frames);
    normalise (data);
}

} // namespace tvl::wtimport
