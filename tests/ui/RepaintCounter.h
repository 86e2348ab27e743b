#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Counts the repaints asked of one component, by standing in as its cached image: every
    repaint() of the component, or of a child that reaches it, invalidates the cache. Paints
    the component as it would paint itself. The component owns the counter once installed.
*/
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Installs a counter on component and returns it. */
    static RepaintCounter& install (juce::Component& component)
    {
        auto* counter = new RepaintCounter (component);
        component.setCachedComponentImage (counter);
        counter->count = 0;   // installing invalidates once
        return *counter;
    }

    int count = 0;

    /** The areas asked to repaint, in the component's coordinates, since the last clear. */
    juce::RectangleList<int> regions;

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, true); }
    bool invalidateAll() override { ++count; regions.add (owner.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { ++count; regions.add (area); return true; }
    void releaseResources() override {}

private:
    explicit RepaintCounter (juce::Component& component) : owner (component) {}

    juce::Component& owner;
};
