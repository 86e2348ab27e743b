#pragma once

#include "ui/views/GenerateMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TonvaleProcessor;

namespace ui
{
    /**
        The strip that names the loaded preset, with its genre and category, and carries the
        preset actions: browse (a click on the name), step, save and generate. It runs none of
        them itself; the owner sets the callbacks. Repaints when the processor announces a load
        or a save. Message thread.
    */
    class PresetBar : public juce::Component,
                      public juce::ChangeListener
    {
    public:
        /** Builds the buttons and starts following the processor's preset changes. */
        explicit PresetBar (TonvaleProcessor& processor);
        ~PresetBar() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        /** A release inside the name area browses, wherever the press began. */
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** A preset or state was loaded or saved: drops the notice and repaints. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        /** Shows text in place of the genre line, as a warning, until a preset or state is
            loaded or saved. */
        void showNotice (const juce::String& text);

        /** Opens the generate menu on the generate button; its result goes to onGenerate. */
        void showGenerateMenu();

        /** The clickable name area, (32, 4) to (width - 168, height - 4); empty on a tiny bar. */
        juce::Rectangle<int> getNameArea() const noexcept;

        /** The last generate request; empty until the first. */
        const GenerateRequest& getLastRequest() const noexcept { return lastRequest; }

        std::function<void()> onBrowse;                ///< a click on the name area
        std::function<void()> onSave;                  ///< the save button
        std::function<void (int)> onStep;              ///< -1 by the previous button, +1 by the next
        std::function<void (const juce::String& genre, const juce::String& category)> onGenerate;  ///< a generate menu choice

    private:
        /** Remembers a menu result and passes it on. */
        void handleGenerateMenuResult (int itemId);

        TonvaleProcessor& processor;
        juce::TextButton prevButton { "<" }, nextButton { ">" }, saveButton { "Save" }, generateButton { "Generate" };
        GenerateRequest lastRequest;
        juce::String notice;
        bool hoverName = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
    };
}
