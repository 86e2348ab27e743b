// The framework's connection to the display is declared only with its X headers, which the
// precompiled framework headers leave out: this file is built without them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/widgets/KeyRepeat.h"

namespace ui
{
    void repeatHeldKeysAsPressesOnly()
    {
        JUCE_ASSERT_MESSAGE_THREAD

        if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XkbSetDetectableAutoRepeat (display, True, nullptr);
        }
    }
}
