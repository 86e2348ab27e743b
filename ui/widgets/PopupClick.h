#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /** A menu click: the right button, or the left with Control (the framework's own test
        knows only the right button on Linux). */
    inline bool isPopupClick (const juce::ModifierKeys& mods) noexcept
    {
        return mods.isRightButtonDown() || (mods.isLeftButtonDown() && mods.isCtrlDown());
    }
}
