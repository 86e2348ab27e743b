#pragma once

#include "engine/wavetable/Wavetable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

class TonvaleProcessor;

namespace ui
{
    /**
        The table of wavetable oscillator 0, 1 or 2 (A, B, C) as a stack of frame outlines in
        depth, the frame its position selects lit and traced by a dot whose speed follows the
        output level, and the frame its modulation routings reach marked. A WAV, AIFF or FLAC file dropped on it becomes the oscillator's user
        table; a double-click asks the owner to open the wavetable editor.

        The 25 ms tick moves the dot and repaints while the oscillator is on; while it is off it
        repaints only when the table or the position changed. Message thread.
    */
    class WavetableDisplay : public juce::Component,
                             public juce::FileDragAndDropTarget,
                             public juce::SettableTooltipClient,
                             private juce::Timer,
                             private juce::ChangeListener
    {
    public:
        /** Shows oscillator osc (0..2) of processor; sets the tooltip, starts the tick and
            listens for replaced user tables. */
        WavetableDisplay (TonvaleProcessor& processor, int osc);
        ~WavetableDisplay() override;

        /** Called on a double-click; nothing happens while it is empty. */
        std::function<void()> onEdit;

        /** The text of the last failed drop; empty at first and after a drop that worked. */
        const juce::String& getError() const noexcept { return error; }

        /** True while files are dragged over the display. */
        bool isDropHover() const noexcept { return dropHover; }

        /** True when one of files has one of the accepted extensions, in any letter case. */
        static bool hasAcceptedFile (const juce::StringArray& files);

        void paint (juce::Graphics&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;

        bool isInterestedInFileDrag (const juce::StringArray& files) override;
        void fileDragEnter (const juce::StringArray& files, int x, int y) override;
        void fileDragExit (const juce::StringArray& files) override;

        /** Imports the first of files with an accepted extension as the oscillator's user table
            (the processor also switches the oscillator to it) under a busy cursor, and keeps the
            processor's message when that fails. Files of no accepted extension are refused. */
        void filesDropped (const juce::StringArray& files, int x, int y) override;

    private:
        void timerCallback() override;

        /** A user table was replaced: the cached stack may show a freed table whose address a
            new one now has, so it is dropped. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        /** The published left output peak; 0 when it is not a finite positive number. */
        float outputPeak() const noexcept;

        /** What one paint shows, read once at its start. */
        struct Shown
        {
            const tvl::Wavetable& table;
            bool on;
            float position;      ///< 0..1
            float level;         ///< output level 0..1 that brightens the lit frame
            float innerWidth, innerHeight;
        };

        /** The stack of frame outlines from the cache, painted anew when what it shows or the
            pixel scale changed. */
        void paintStack (juce::Graphics&, const Shown&);
        void drawStack (juce::Graphics&, const Shown&) const;
        void paintLitFrame (juce::Graphics&, const Shown&) const;
        void paintCaption (juce::Graphics&, const Shown&) const;
        void paintDropState (juce::Graphics&) const;

        TonvaleProcessor& processor;
        const int osc;
        std::atomic<float>* onValue = nullptr;
        std::atomic<float>* positionValue = nullptr;
        double phase = 0.0;
        bool dropHover = false;
        juce::String error;

        /** What the cached stack shows. */
        struct StackKey
        {
            const tvl::Wavetable* table = nullptr;
            float position = -1.0f;
            bool on = false;
            int width = 0, height = 0;
            float scale = 0.0f;

            bool operator== (const StackKey&) const = default;
        };

        // The stack changes only with the table, the position or the switch, but the dot moves
        // on every tick: the stack is painted once into an image in physical pixels and then
        // copied. The three displays measured 5 ms of the page's paint drawing their stacks,
        // 1.8 ms copying them.
        juce::Image stackCache;
        StackKey stackKey;

        // What the last tick found while the oscillator was off.
        const tvl::Wavetable* shownTable = nullptr;
        float shownPosition = -1.0f;
        bool shownOn = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableDisplay)
    };
}
