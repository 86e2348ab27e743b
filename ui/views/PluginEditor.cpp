#include "ui/views/PluginEditor.h"

#include "processor/PluginProcessor.h"

namespace
{
    // Every layout is made in this space; a window of any allowed size shows it scaled.
    constexpr int kDesignWidth = 1200;
    constexpr int kDesignHeight = 840;
}

TonvaleEditor::TonvaleEditor (TonvaleProcessor& p)
    : juce::AudioProcessorEditor (p),
      content (p)
{
    content.setBounds (0, 0, kDesignWidth, kDesignHeight);
    addAndMakeVisible (content);

    setResizable (true, true);
    setResizeLimits (900, 630, 2400, 1680);
    getConstrainer()->setFixedAspectRatio ((double) kDesignWidth / (double) kDesignHeight);
    setSize (kDesignWidth, kDesignHeight);
}

void TonvaleEditor::resized()
{
    content.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) kDesignWidth));
}
