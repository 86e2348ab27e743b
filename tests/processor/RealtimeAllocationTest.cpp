#include "ProcessorFixture.h"
#include "StateTestHelpers.h"

#include "tests/support/AllocationCount.h"

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;

    /** Seventeen messages of every kind a device may send, the same count in every block. */
    void fillDenseMidi (juce::MidiBuffer& midi, int block)
    {
        static const juce::uint8 shortSysEx[] { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
        static const juce::uint8 longSysEx[] { 0xf0, 0x43, 0x10, 0x4c, 0x00, 0x00, 0x7e, 0x00, 0x01, 0x02, 0x03, 0x04, 0xf7 };
        const int note = 36 + (block * 7) % 48;

        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1 + block % 16, note, (juce::uint8) 100), block % 64);
        midi.addEvent (juce::MidiMessage::noteOn (2, note + 4, (juce::uint8) 80), 32);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 64);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, (block * 3) % 128), 96);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 97) % 16384), 128);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 160);
        midi.addEvent (juce::MidiMessage::aftertouchChange (1, note, 50), 192);
        midi.addEvent (juce::MidiMessage::programChange (1, block % 128), 224);
        midi.addEvent (shortSysEx, (int) sizeof (shortSysEx), 256);
        midi.addEvent (longSysEx, (int) sizeof (longSysEx), 260);
        midi.addEvent (juce::MidiMessage::noteOff (1 + block % 16, note), 288);
        midi.addEvent (juce::MidiMessage::noteOn (2, note + 4, (juce::uint8) 0), 320);
        midi.addEvent (juce::MidiMessage::noteOn (3, note + 7, (juce::uint8) 127), 352);
        midi.addEvent (juce::MidiMessage::controllerEvent (3, block % 50 == 0 ? 123 : 7, 0), 384);
        midi.addEvent (juce::MidiMessage::controllerEvent (4, block % 70 == 0 ? 120 : 10, 0), 416);
        midi.addEvent (juce::MidiMessage::noteOn (5, note + 12, (juce::uint8) 90), kBlock - 1);
        midi.addEvent (juce::MidiMessage::noteOff (5, note + 12), kBlock + 20);
    }
}

using RealtimeAllocation = ProcessorFixture;

TEST_F (RealtimeAllocation, TenSecondsOfBlocksWithAuditionsAndLoadsAllocateNothing)
{
    if (! allocation_count::hooksActive)
        GTEST_SKIP() << "a sanitizer's allocator replaces the counting hooks";

    // The count must see the framework's own allocations, or a zero below would prove nothing.
    {
        allocation_count::Scope allocations;
        juce::HeapBlock<char> probe (64);
        allocation_count::escape (probe.get());
        ASSERT_EQ (allocations.count(), 1);
    }

    // Loads alternate between the default sound and one with user tables, drawn shapes and
    // its own effect order, so the engine takes every kind of loaded data.
    const auto plainState = processor->stateAsJson();
    stateTest::makeEverythingNonDefault (*processor);
    const auto richState = processor->stateAsJson();

    // Like the processor player, each case reuses one MIDI buffer; without incoming MIDI it
    // holds only what the block adds, so the first audition must find room already made.
    struct Case { const char* name; bool denseMidi; };
    const Case cases[] { { "dense MIDI", true }, { "no incoming MIDI", false } };
    const char* categories[] { "Pad", "Bass", "Arp", "Lead", "FX" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<TonvaleProcessor>();
        processor->setRateAndBufferSizeDetails (kRate, kBlock);
        processor->prepareToPlay (kRate, kBlock);

        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        const int numBlocks = (int) (10.0 * kRate / kBlock) + 1;
        int counted = 0;

        for (int block = 0; block < numBlocks; ++block)
        {
            // What the editor does between blocks may allocate; only the blocks are counted,
            // the first one, with a phrase and an on-screen note to take, included.
            if (block % 40 == 0)
                processor->previewPhrase (categories[(block / 40) % 5]);
            else if (block % 40 == 30)
                processor->stopPreview();

            if (block % 25 == 0)
                processor->keyboardState.noteOn (1, 72, 0.7f);
            else if (block % 25 == 13)
                processor->keyboardState.noteOff (1, 72, 0.0f);

            if (block % 60 == 20)
            {
                ASSERT_TRUE (processor->loadStateJson ((block / 60) % 2 == 0 ? richState : plainState));
            }

            if (c.denseMidi)
                fillDenseMidi (midi, block);
            else
                midi.clear();

            allocation_count::Scope allocations;
            processor->processBlock (buffer, midi);
            counted += allocations.count();
        }

        EXPECT_EQ (counted, 0);
        EXPECT_GT (processor->feed().peakLeft(), 0.0f);
    }
}
