#pragma once

#include "engine/ModSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What every modulation drag source other than a chip shares with the chips: the hover that
    lights the knobs a source modulates, and the drop. Message thread. */
namespace ui
{
    /** Tells the drag overlay above source that the mouse is over source sourceId (none: left it). */
    void setHoveredSource (juce::Component& source, tvl::ModSource sourceId);

    /** The drop at e's position when a drag from source is in progress; nothing otherwise. */
    void dropSourceDrag (juce::Component& source, const juce::MouseEvent& e);
}
