#pragma once

#include "ui/widgets/NeonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /**
        A dialog in the editor's neon look. It sits on the desktop, outside the editor, so it
        keeps a look of its own that lives as long as any such dialog does, and stays valid if
        the editor closes while it is shown. Message thread.
    */
    class NeonAlertWindow : public juce::AlertWindow
    {
    public:
        NeonAlertWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon);
        ~NeonAlertWindow() override;

    private:
        juce::SharedResourcePointer<NeonLookAndFeel> look;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeonAlertWindow)
    };

    /** Shows title and message with an "OK" button, without blocking; the dialog deletes
        itself when dismissed. Message thread. */
    void showNeonMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);
}
