#include "FuzzProcessor.h"

#include "processor/state/Utf8Text.h"

#include <cmath>
#include <cstdlib>

namespace
{
    juce::File makeHome()
    {
        auto home = juce::File::createTempFile ("fuzz-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        return home;
    }
}

juce::File fuzzScratchFolder()
{
    // Set before the framework or the processor asks for any user folder.
    static const juce::File home = makeHome();
    static const juce::File scratch = [] { auto f = home.getChildFile ("scratch"); f.createDirectory(); return f; }();
    return scratch;
}

TonvaleProcessor& fuzzProcessor()
{
    fuzzScratchFolder();

    // Never destroyed: at exit the framework's own statics may already be gone, and the fuzzer
    // ends the process without unwinding anyway.
    static auto* runtime = new juce::ScopedJuceInitialiser_GUI();
    static auto* processor = new TonvaleProcessor();
    juce::ignoreUnused (runtime);
    return *processor;
}

void fuzzPlayNote (TonvaleProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 255);
    buffer.clear();
    processor.processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                __builtin_trap();
}

juce::String fuzzText (const uint8_t* data, size_t size)
{
    return textFromUtf8Bytes (data, size);
}
