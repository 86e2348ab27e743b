#include "ui/widgets/ModDragSource.h"

#include "ui/widgets/ModDragOverlay.h"

namespace ui
{
    void setHoveredSource (juce::Component& source, int sourceId)
    {
        if (auto* overlay = ModDragOverlay::findFor (source))
            overlay->setHoverSource (sourceId);
    }

    void dropSourceDrag (juce::Component& source, const juce::MouseEvent& e)
    {
        if (auto* overlay = ModDragOverlay::findFor (source); overlay != nullptr && overlay->getDragSource() > 0)
            overlay->end (e);
    }
}
