/*
 * Hands the results of each audio block to the editor without locks. Single values are copied from
 * the engine into relaxed atomics, while the mono mix for the scope passes through a FIFO that
 * tells writer and reader which slots each may touch.
 */
#include "processor/EditorFeed.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

static_assert (HeldNotes::kMaxNotes == tvl::kMaxStackNotes);
static_assert (std::atomic<std::uint64_t>::is_always_lock_free, "the audio thread may not wait for a lock");

namespace
{
    float peakOf (const float* samples, int numSamples) noexcept
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
        // Negating the minimum avoids a pass over absolute values: samples between -0.8 and 0.3
        // give max (0.8, 0.3) = 0.8.
        return std::max (-range.getStart(), range.getEnd());
    }
}

EditorFeed::EditorFeed (const tvl::Engine& engineToRead)
    : engine (engineToRead),
      scopeBuffer ((size_t) kScopeSize, 0.0f)
{
}

int EditorFeed::readScope (float* destination, int maxSamples) noexcept
{
    int count = 0;

    // The temporary returned by read marks the slots as free when this statement ends, after the
    // copying, so the writer cannot overwrite samples still being read.
    scopeFifo.read (std::min (maxSamples, scopeFifo.getNumReady())).forEach ([&] (int index)
    {
        destination[count++] = scopeBuffer[(size_t) index];
    });

    return count;
}

void EditorFeed::publish (const float* left, const float* right, int numSamples) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;

    peakLeftValue.store (peakOf (left, numSamples), relaxed);
    peakRightValue.store (peakOf (right, numSamples), relaxed);
    voiceCount.store (engine.activeVoices(), relaxed);

    for (size_t i = 0; i < lfoPhases.size(); ++i)
        lfoPhases[i].store (engine.getLfoPhase ((int) i), relaxed);

    HeldNotes held;
    held.count = std::min (engine.getNumHeldNotes(), HeldNotes::kMaxNotes);

    for (int i = 0; i < held.count; ++i)
        held.notes[(size_t) i] = engine.getHeldNote (i);

    publishHeldNotes (held);

    // The engine fills a plain float array, so the offsets go through scratch before each is
    // stored atomically.
    engine.captureModulation (modScratch.data());

    for (size_t i = 0; i < modValues.size(); ++i)
        modValues[i].store (modScratch[i], relaxed);
}

void EditorFeed::writeScope (const float* left, const float* right, int numSamples) noexcept
{
    const int count = std::min (numSamples, scopeFifo.getFreeSpace());
    int i = 0;

    scopeFifo.write (count).forEach ([&] (int index)
    {
        scopeBuffer[(size_t) index] = (left[i] + right[i]) * 0.5f;
        ++i;
    });
}
