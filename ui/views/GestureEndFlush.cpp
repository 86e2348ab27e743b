#include "ui/views/GestureEndFlush.h"

namespace ui
{
    GestureEndFlush::GestureEndFlush (juce::AudioProcessorValueTreeState& tree)
        : apvts (tree)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (this);
    }

    GestureEndFlush::~GestureEndFlush()
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    }

    void GestureEndFlush::mouseUp (const juce::MouseEvent&)
    {
        // copyState is the tree's only public way to record its pending changes now.
        apvts.copyState();
    }
}
