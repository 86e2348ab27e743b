#pragma once

#include "ui/views/MainView.h"
#include "ui/widgets/NeonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TonvaleProcessor;

/**
    The processor's editor: the neon look and feel, a tooltip window and the main view, which
    keeps its 1200 x 840 layout and is scaled by the window width. Resizable from 900 x 630 to
    2400 x 1680 at that aspect ratio. Message thread.
*/
class TonvaleEditor : public juce::AudioProcessorEditor
{
public:
    /** Sets the look and feel, builds the main view and starts at 1200 x 840. */
    explicit TonvaleEditor (TonvaleProcessor& processor);

    /** Destroys the main view first, then lets go of the look and feel. */
    ~TonvaleEditor() override;

    /** Fills with the background colour behind the main view. */
    void paint (juce::Graphics&) override;

    /** Scales the main view by the width over 1200; the height follows from the fixed ratio. */
    void resized() override;

    /** The view that holds every page and widget. */
    ui::MainView& getMainView() noexcept { return *mainView; }

private:
    ui::NeonLookAndFeel lookAndFeel;
    std::unique_ptr<ui::MainView> mainView;
    juce::TooltipWindow tooltipWindow { this, 600 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvaleEditor)
};
