#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/LfoPhase.h"
#include "engine/fx/FxContext.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tvl
{

/**
    The left and right delay lines and the one LFO phase that sweeps their taps: the state, life
    cycle and pass set-up that the chorus and the flanger share. Each module adds its own taps.
*/
class SweptLinePair
{
public:
    /** A pair whose lines hold lineSeconds each and whose LFO runs at the rate field's value. */
    SweptLinePair (float lineSeconds, FxField rateField) noexcept;

    /** Stores the rate and sizes both lines (zeros, write position 0). Message thread; allocates. */
    void prepare (float newSampleRate);

    /** Clears both lines; the LFO phase persists. Audio thread. */
    void reset() noexcept;

    /** Stands in for process over silence while the module is at rest, as Effects::passSilence
        states; true when it did. Audio thread. */
    bool passSilence (int n, const FxContext& ctx) noexcept;

protected:
    /** One channel of one pass: its line, its samples, the LFO phase after each sample, the channel
        (0 left, 1 right), the pass length and the module's settings for the call. */
    template <typename Settings>
    using ChannelPass = void (*) (DelayLine&, float*, const FxPassBuffer&, int, int, const Settings&) noexcept;

    /** The LFO increment per sample at the context's rate. */
    float lfoIncrement (const FxContext& ctx) const noexcept { return ctx.value (rateField) / sampleRate; }

    /** Cuts n samples into passes of at most passLength, advances the LFO over each pass and runs
        each of its channels in turn, left first. Audio thread. */
    template <typename Settings>
    void runPasses (float* left, float* right, int n, float increment, int passLength,
                    ChannelPass<Settings> runChannel, const Settings& settings) noexcept
    {
        for (int start = 0; start < n; start += passLength)
        {
            const int count = std::min (passLength, n - start);
            FxPassBuffer phases;
            fillLfoPhases (phases.data(), phase, increment, count);
            float* const channels[2] = { left + start, right + start };

            for (int c = 0; c < 2; ++c)
                runChannel (lines[(std::size_t) c], channels[c], phases, c, count, settings);
        }
    }

    /** The rate of the last prepare; 48000 before. */
    float getSampleRate() const noexcept { return sampleRate; }

private:
    // settings
    float sampleRate = 48000.0f;
    const float lineSeconds;
    const FxField rateField;

    // state: left and right line, LFO phase in 0..1
    std::array<DelayLine, 2> lines;
    float phase = 0.0f;
};

} // namespace tvl
