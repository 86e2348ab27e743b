/*
 * Passes hover and release from a source component to the overlay findFor returns; without an
 * overlay, or a running drag to drop, nothing happens.
 */
#include "ui/widgets/ModDragSource.h"

#include "ui/widgets/ModDragOverlay.h"

namespace ui
{
    void setHoveredSource (juce::Component& source, tvl::ModSource sourceId)
    {
        if (auto* overlay = ModDragOverlay::findFor (source))
            overlay->setHoverSource (sourceId);
    }

    void dropSourceDrag (juce::Component& source, const juce::MouseEvent& e)
    {
        if (auto* overlay = ModDragOverlay::findFor (source); overlay != nullptr && overlay->isDragging())
            overlay->end (e);
    }
}
