#include "processor/PluginProcessor.h"
#include "processor/LongMidiEvents.h"

#include <algorithm>

namespace
{
    constexpr float kMidiScale = 1.0f / 127.0f;

    /** Applies one MIDI message, on any channel, to the engine; everything the synthesizer does
        not play is ignored. Read from the raw bytes because making a MidiMessage of a long
        system-exclusive event allocates. Audio thread. */
    void applyMidiEvent (tvl::Engine& engine, const juce::uint8* data, int numBytes) noexcept
    {
        if (numBytes < 2)
            return;

        const int status = data[0] & 0xf0;

        if (status == 0xd0)
        {
            engine.setChannelPressure ((float) data[1] * kMidiScale);
            return;
        }

        if (numBytes < 3)
            return;

        const int first = data[1];
        const int second = data[2];

        if (status == 0x90 && second > 0)
            engine.noteOn (first, (float) second * kMidiScale);
        else if (status == 0x80 || status == 0x90)
            engine.noteOff (first);
        else if (status == 0xb0 && (first == 123 || first == 120))
            engine.allNotesOff();
        else if (status == 0xb0 && first == 1)
            engine.setModWheel ((float) second * kMidiScale);
        else if (status == 0xe0)
            engine.setPitchBend ((float) ((second * 128 + first) - 8192) / 8192.0f);
    }
}

void TonvaleProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const bool render = updateEngineSound();
    const int n = buffer.getNumSamples();

    // The host's buffer is never grown: everything the block plays gathers in blockMidi, whose
    // room prepareToPlay made. A phrase waits for a loaded sound, so it starts with its values.
    dropLongMidiEvents (midi, shortMidi);
    blockMidi.clear();
    blockMidi.addEvents (midi, 0, -1, 0);
    playAudition (blockMidi, n, ! soundHandOver.isLoadUnderWay());

    // Editor code may set a parameter and then press a key (a chord pad switches chord memory
    // on first): when the press lands after this block read the tree, the key must still meet
    // the new value, so a block that takes keys from the screen reads the tree again; not while
    // a load is under way, when the engine keeps the old sound whole until it fades.
    const int eventsBeforeKeyboard = blockMidi.getNumEvents();
    keyboardState.processNextMidiBuffer (blockMidi, 0, n, true);

    if (blockMidi.getNumEvents() > eventsBeforeKeyboard && ! soundHandOver.isLoadUnderWay())
        copyTreeToEngine();

    readPlayHead();

    jassert (buffer.getNumChannels() > 0);
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    playEvents (left, right, n, render);

    // A one-channel block publishes its only channel as both sides.
    const float* publishedRight = right != nullptr ? right : left;
    editorFeed.publish (left, publishedRight, n);
    editorFeed.writeScope (left, publishedRight, n);
}

bool TonvaleProcessor::copyTreeToEngine() noexcept
{
    if (! soundHandOver.readTree (rawParams, treeValues))
        return false;

    for (int i = 0; i < tvl::kNumParams; ++i)
        synthEngine.setParam (i, treeValues[(size_t) i]);

    return true;
}

bool TonvaleProcessor::updateEngineSound() noexcept
{
    if (! soundHandOver.isLoadUnderWay() && copyTreeToEngine())
        return true;

    // The old sound plays on, unchanged, while it fades; an output that is silent already
    // needs no fade.
    const bool outputSilent = synthEngine.activeVoices() == 0
                              && editorFeed.peakLeft() == 0.0f
                              && editorFeed.peakRight() == 0.0f;

    if (! switchFade.isSilent() && ! outputSilent)
        return true;

    // Whatever the tree gained after the load (an edit, a table choice) follows at once.
    if (soundHandOver.take (synthEngine))
    {
        copyTreeToEngine();
        return true;
    }

    switchFade.silence();
    return false;
}

void TonvaleProcessor::playEvents (float* left, float* right, int numSamples, bool render) noexcept
{
    int renderedTo = 0;

    const auto renderTo = [&] (int end)
    {
        if (render)
            renderSegment (left, right, renderedTo, end);

        renderedTo = end;
    };

    for (const auto event : blockMidi)
    {
        const int pos = juce::jlimit (0, numSamples, event.samplePosition);

        if (pos > renderedTo)
            renderTo (pos);

        applyMidiEvent (synthEngine, event.data, event.numBytes);
    }

    if (renderedTo < numSamples)
        renderTo (numSamples);

    float* fadedRight = right != nullptr ? right : left;

    if (! render)
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (fadedRight, fadedRight + numSamples, 0.0f);
        return;
    }

    switchFade.apply (left, fadedRight, numSamples, ! soundHandOver.isLoadUnderWay());
}

void TonvaleProcessor::readPlayHead() noexcept
{
    auto* playHead = getPlayHead();

    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();

    if (! position.hasValue())
        return;

    if (const auto bpm = position->getBpm())
        synthEngine.bpm = *bpm > 0.0 ? (float) *bpm : 120.0f;

    synthEngine.setTransport (position->getIsPlaying(), position->getPpqPosition().orFallback (0.0));
}

void TonvaleProcessor::renderSegment (float* left, float* right, int from, int to) noexcept
{
    if (right != nullptr)
    {
        synthEngine.render (left + from, right + from, to - from);
        return;
    }

    // The engine needs two distinct buffers; a host may exceed the block size it announced,
    // so the scratch channel takes the right output in pieces of its own size.
    jassert (! rightScratch.empty());

    if (rightScratch.empty())
    {
        std::fill (left + from, left + to, 0.0f);
        return;
    }

    const int scratchSize = (int) rightScratch.size();

    while (from < to)
    {
        const int count = std::min (to - from, scratchSize);
        synthEngine.render (left + from, rightScratch.data(), count);
        from += count;
    }
}
