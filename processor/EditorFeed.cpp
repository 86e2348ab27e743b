#include "processor/EditorFeed.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

static_assert (HeldNotes::kMaxNotes == tvl::kMaxStackNotes);

namespace
{
    float peakOf (const float* samples, int numSamples) noexcept
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
        return std::max (-range.getStart(), range.getEnd());
    }
}

EditorFeed::EditorFeed (const tvl::Engine& engineToRead)
    : engine (engineToRead),
      scopeBuffer ((size_t) kScopeSize, 0.0f)
{
}

HeldNotes EditorFeed::heldNotes() const noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    HeldNotes held;
    held.count = juce::jlimit (0, HeldNotes::kMaxNotes, heldNoteCount.load (relaxed));

    for (int i = 0; i < held.count; ++i)
        held.notes[(size_t) i] = heldNoteValues[(size_t) i].load (relaxed);

    return held;
}

int EditorFeed::readScope (float* destination, int maxSamples) noexcept
{
    int count = 0;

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

    // With no note held the old entries stay; the count alone says none is valid.
    const int held = std::min (engine.getNumHeldNotes(), (int) heldNoteValues.size());

    for (int i = 0; i < held; ++i)
        heldNoteValues[(size_t) i].store (engine.getHeldNote (i), relaxed);

    heldNoteCount.store (held, relaxed);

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
