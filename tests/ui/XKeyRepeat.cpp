// The framework's connection to the display is declared only with its X headers, which the
// precompiled framework headers leave out: this file is built without them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "XKeys.h"

bool frameworkDisplayRepeatsKeysAsPressesOnly()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    Bool supported = False;
    return XkbGetDetectableAutoRepeat (display, &supported) == True && supported == True;
}
