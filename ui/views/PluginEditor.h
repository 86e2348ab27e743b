#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TonvaleProcessor;

/**
    The processor's editor: a window content laid out in a fixed 1200 x 840 space and scaled by
    the window width, resizable from 900 x 630 to 2400 x 1680 at that aspect ratio. For now it
    hosts the framework's generic editor, so every parameter can be played with.
*/
class TonvaleEditor : public juce::AudioProcessorEditor
{
public:
    /** Builds the content and starts at 1200 x 840. Message thread. */
    explicit TonvaleEditor (TonvaleProcessor& processor);

    /** Scales the content by the width over 1200; the height follows from the fixed ratio. */
    void resized() override;

private:
    juce::GenericAudioProcessorEditor content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvaleEditor)
};
