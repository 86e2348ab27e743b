#pragma once

#include "ui/widgets/ScopeHistory.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace ui
{
    /**
        The visualizer's 56 spectrum bands, 30 Hz to 18 kHz on a logarithmic scale, each a
        smoothed level of 0 to 0.75 that rises quickly and falls by 0.9 a tick. Each update
        windows the newest 2048 samples of the scope and transforms them with the framework's
        FFT into preallocated storage. Message thread.
    */
    class SpectrumBands
    {
    public:
        static constexpr int numBands = 56;
        static constexpr int fftOrder = 11;
        static constexpr int fftSize = 1 << fftOrder;

        /** The whole FFT bins a band reads, lo <= k < hi. */
        struct BinRange { int lo, hi; };

        SpectrumBands();

        /** Moves every band towards the spectrum of the scope's newest fftSize samples at
            sampleRate (48000 when it is not above 0). Does not allocate. */
        void update (const ScopeHistory::Samples& scope, double sampleRate) noexcept;

        const std::array<float, numBands>& getLevels() const noexcept { return levels; }

        /** The bins of band at sampleRate (which must be above 0). */
        static BinRange binsOfBand (int band, double sampleRate) noexcept;

        /** The level a band aims for when its loudest bin has magnitude (1 for a full-scale
            sine): 0.75 c^2, c the level in decibels mapped from -84..0 onto 0..1. */
        static float targetLevel (float magnitude) noexcept;

    private:
        juce::dsp::FFT fft { fftOrder };
        std::array<float, (size_t) fftSize> window {};
        std::array<float, (size_t) fftSize * 2> work {};   // the transform's input and output
        std::array<float, numBands> levels {};
    };
}
