/*
 * Turns the newest samples into band levels: window, transform, take the loudest bin of each band,
 * map it to a target and smooth towards that. The levels carry over between updates, so how fast
 * they move depends on how often update is called.
 */
#include "ui/widgets/SpectrumBands.h"

#include <algorithm>
#include <cmath>

namespace ui
{
    namespace
    {
        double bandEdgeHz (int edge) noexcept
        {
            // Edge 0 is 30 Hz, edge 28 about 735 Hz and edge 56 is 18000 Hz.
            return 30.0 * std::pow (600.0, (double) edge / SpectrumBands::numBands);
        }
    }

    SpectrumBands::SpectrumBands()
    {
        // A Hann window, which fades both ends to limit leakage between bins.
        for (int n = 0; n < fftSize; ++n)
            window[(size_t) n] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) n / (float) fftSize);
    }

    SpectrumBands::BinRange SpectrumBands::binsOfBand (int band, double sampleRate) noexcept
    {
        const auto binsPerHz = fftSize / sampleRate;
        const auto lo = (int) juce::jlimit (1.0, (double) (fftSize / 2 - 1), bandEdgeHz (band) * binsPerHz);
        const auto hi = (int) std::min (bandEdgeHz (band + 1) * binsPerHz, (double) (fftSize / 2));
        // Low bands are narrower than a bin: at 48000 Hz band 0 spans 1.28 to 1.43, so both ends
        // truncate to 1 and this widens it to bin 1 alone.
        return { lo, std::max (hi, lo + 1) };
    }

    float SpectrumBands::targetLevel (float magnitude) noexcept
    {
        if (! (magnitude > 0.0f))
            return 0.0f;

        // A magnitude of 0.1 is -20 dB, so c is 64 / 84 = 0.76 and the level about 0.44.
        const auto c = juce::jlimit (0.0f, 1.0f, (std::max (20.0f * std::log10 (magnitude), -84.0f) + 84.0f) / 84.0f);
        return 0.75f * c * c;
    }

    void SpectrumBands::update (const ScopeHistory::Samples& scope, double sampleRate) noexcept
    {
        const auto rate = sampleRate > 0.0 ? sampleRate : 48000.0;
        const auto* newest = scope.data() + (scope.size() - (size_t) fftSize);

        // Silence has no spectrum: every band just falls, as it would after the transform.
        if (std::all_of (newest, newest + fftSize, [] (float sample) { return sample == 0.0f; }))
        {
            for (auto& level : levels)
                level *= 0.9f;
            return;
        }

        for (size_t n = 0; n < (size_t) fftSize; ++n)
            work[n] = newest[n] * window[n];
        std::fill (work.begin() + fftSize, work.end(), 0.0f);

        // Leaves |X[k]| of the real input in work[k] for k = 0 .. fftSize / 2.
        fft.performFrequencyOnlyForwardTransform (work.data(), true);

        for (int b = 0; b < numBands; ++b)
        {
            const auto bins = binsOfBand (b, rate);
            const auto loudest = *std::max_element (work.begin() + bins.lo, work.begin() + bins.hi);
            const auto target = targetLevel (loudest / (float) (fftSize / 4));   // a full-scale sine reads about 1
            auto& level = levels[(size_t) b];
            // From 0 towards 0.5 the level goes 0.3, then 0.42; a fall ignores the target and may
            // dip below it.
            level = target > level ? level + 0.6f * (target - level) : 0.9f * level;
        }
    }
}
