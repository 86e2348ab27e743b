#pragma once

#include "engine/wavetable/Wavetable.h"
#include "ui/widgets/CachedLayer.h"
#include "ui/widgets/ModRoutings.h"
#include "ui/widgets/ShowingTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

class TonvaleProcessor;

namespace ui
{
    /**
        The table of wavetable oscillator 0, 1 or 2 (A, B, C) as a stack of frame outlines in
        depth, the frame its position selects lit and traced by a dot whose speed follows the
        output level, and the frame its modulation routings reach marked. A WAV, AIFF or FLAC
        file dropped on it becomes the oscillator's user table; a double-click asks the owner to
        open the wavetable editor.

        The 33 ms tick runs while the display shows; it moves the dot and repaints the boxes it
        left and entered, and the lit frame when the level changed by a step that shows; anything
        else it shows repaints the whole display when it changed. Message thread.
    */
    class WavetableDisplay : public juce::Component,
                             public juce::FileDragAndDropTarget,
                             public juce::SettableTooltipClient,
                             private juce::ChangeListener
    {
    public:
        /** Shows oscillator osc (0..2) of processor; sets the tooltip and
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
        void timerCallback();

        /** A user table was replaced: the cached stack may show a freed table whose address a
            new one now has, so it is dropped. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        /** The published left output peak; 0 when it is not a finite positive number. */
        float outputPeak() const noexcept;

        /** Takes the routings to the position when a slot changed since the last read. */
        void readRoutings();

        /** Everything the picture shows but the running dot and its level. */
        struct Look
        {
            const tvl::Wavetable* table = nullptr;
            bool on = false;
            float position = -1.0f;   ///< 0..1
            float reach = 0.0f;       ///< depth the routings move the position to
            int numRoutes = 0;
            int width = 0, height = 0;

            float innerWidth() const noexcept  { return (float) juce::jmax (width - 28, 0); }
            float innerHeight() const noexcept { return (float) juce::jmax (height - 24, 0); }
            bool operator== (const Look&) const = default;
        };

        /** The look as the parameters, the engine and the routings give it now. */
        Look currentLook() const;

        /** The output level that brightens the lit frame, in steps of 1 / levelSteps. */
        int levelStepNow() const noexcept;

        /** The picture without the dot from the cache, painted anew when its key changed. */
        const CachedLayer& pictureFor (const Look&, float scale);
        const juce::Image& stackFor (const Look&, float scale);
        void drawStack (juce::Graphics&, const Look&) const;
        void drawLitFrame (juce::Graphics&, const Look&) const;
        void paintCaption (juce::Graphics&, const Look&) const;
        void paintDot (juce::Graphics&, const Look&);
        void paintDropState (juce::Graphics&) const;

        /** The open slice at the position, which the dot runs along; kept while the table,
            the position and the size stay. */
        const juce::Path& litOutline (const Look&);

        /** The dot's centre at the current phase. */
        juce::Point<float> dotCentre (const Look&);

        /** The pixels the dot covers at the current phase at any level. */
        juce::Rectangle<int> dotBox (const Look&);

        /** The pixels of the lit frame that follow the level: its fill and its glow. */
        juce::Rectangle<int> litArea (const Look&);

        TonvaleProcessor& processor;
        const int osc;
        std::atomic<float>* onValue = nullptr;
        std::atomic<float>* positionValue = nullptr;
        // The dot moves in the same wake as the other 33 ms displays, by a step that keeps its speed.
        static constexpr int tickIntervalMs = 33;
        double phase = 0.0;
        bool dropHover = false;
        juce::String error;

        // The level brightens the lit frame by at most 138 colour levels (the glow's core from
        // 0.9 to its full alpha); in 64 steps it shows within two, and a level that wobbles
        // inside one step repaints nothing.
        static constexpr int levelSteps = 64;

        /** What the cached stack shows: the display frame and the frames in depth. */
        struct StackKey
        {
            const tvl::Wavetable* table = nullptr;
            float position = -1.0f;
            bool on = false;
            int width = 0, height = 0;
            float scale = 0.0f;

            bool operator== (const StackKey&) const = default;
        };

        /** What the cached picture shows over the stack: the lit frame while the oscillator is
            on, and the caption. */
        struct PictureKey
        {
            StackKey stack;
            float reach = 0.0f;
            int numRoutes = 0;
            int levelStep = -1;

            bool operator== (const PictureKey&) const = default;
        };

        // Only the dot moves on every tick: the rest is painted once into images in physical
        // pixels and copied, so repainting the dot's boxes costs two small copies. The three
        // displays measured 5 ms of the page's paint drawing their stacks, 1.8 ms copying them.
        CachedLayer stackCache, pictureCache;
        StackKey stackKey;
        PictureKey pictureKey;

        struct OutlineKey
        {
            const tvl::Wavetable* table = nullptr;
            float position = -1.0f;
            int width = 0, height = 0;

            bool operator== (const OutlineKey&) const = default;
        };

        juce::Path outline;
        float outlineLength = 0.0f;
        OutlineKey outlineKey;

        // What the last tick showed.
        Look shownLook;
        int shownLevelStep = 0;
        juce::Rectangle<int> shownDot;

        ModRoutings routings;
        float routedAmount = 0.0f;   // the routings to the position as last read
        int numRoutes = 0;

        ShowingTick tick { *this, tickIntervalMs, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableDisplay)
    };
}
