/*
 * Keeps the main view at one fixed layout size and fits it to the window with a single scale taken
 * from the width, so a window resize lays out no child again.
 */
#include "ui/views/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Palette.h"

namespace
{
    // Every layout is made in this space; a window of any allowed size shows it scaled.
    constexpr int designWidth = 1200;
    constexpr int designHeight = 840;
}

TonvaleEditor::TonvaleEditor (TonvaleProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setLookAndFeel (&lookAndFeel);

    mainView = std::make_unique<ui::MainView> (p);
    addAndMakeVisible (*mainView);

    setResizable (true, true);
    setResizeLimits (900, 630, 2400, 1680);
    getConstrainer()->setFixedAspectRatio ((double) designWidth / (double) designHeight);
    // Setting the size runs resized(), which can scale mainView only because it already exists
    // here.
    setSize (designWidth, designHeight);
}

TonvaleEditor::~TonvaleEditor()
{
    mainView.reset();
    setLookAndFeel (nullptr);
}

void TonvaleEditor::paint (juce::Graphics& g)
{
    g.fillAll (ui::colours::bg);
}

void TonvaleEditor::resized()
{
    // A 900 pixel wide window gives 0.75, a 2400 wide one 2.
    if (mainView != nullptr)
        mainView->setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) designWidth));
}
