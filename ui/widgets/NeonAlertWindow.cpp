/*
 * Dresses a juce::AlertWindow in the palette's colours and a shared neon look, and opens one as a
 * message box that deletes itself. The constructor attaches the look and the destructor detaches
 * it.
 */
#include "ui/widgets/NeonAlertWindow.h"

#include "ui/widgets/Palette.h"

namespace ui
{
    NeonAlertWindow::NeonAlertWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
        : juce::AlertWindow (title, message, icon)
    {
        setColour (juce::AlertWindow::backgroundColourId, colours::panel);
        setColour (juce::AlertWindow::textColourId, colours::text);
        setColour (juce::AlertWindow::outlineColourId, colours::cyan.withAlpha ((juce::uint8) 0x66));
        setLookAndFeel (&look.getObject());
    }

    NeonAlertWindow::~NeonAlertWindow()
    {
        // The look member is destroyed before the AlertWindow base, so the base must let go of it
        // here first.
        setLookAndFeel (nullptr);
    }

    void showNeonMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
    {
        JUCE_ASSERT_MESSAGE_THREAD

        auto* dialog = new NeonAlertWindow (title, message, icon);
        dialog->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
        // The modal manager deletes the dialog when it is dismissed.
        dialog->enterModalState (true, nullptr, true);
    }
}
