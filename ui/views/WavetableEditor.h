#pragma once

#include "engine/wavetable/WavetableData.h"
#include "ui/widgets/CachedLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TonvaleProcessor;

namespace ui
{
    /**
        The panel over the page area where the user edits one oscillator's user wavetable: the
        frame strip, the current frame to draw on, its first 64 harmonics to drag, and ten buttons
        for frame operations, import and export.

        It edits its own copy of the table and hands a copy to the processor after every completed
        change, so each edit sounds at once. Every dialog and menu it opens answers only while the
        same opening lasts: once the editor is hidden, a late answer does nothing. Message thread.
    */
    class WavetableEditor : public juce::Component
    {
    public:
        class Strip;
        class Wave;
        class Harmonics;

        /** The frame list with a thumbnail per frame; a click selects a frame. */
        class Strip : public juce::Component
        {
        public:
            explicit Strip (WavetableEditor& owner) : editor (owner) {}

            void paint (juce::Graphics&) override;
            /** Selects the frame of the clicked row; below the last row nothing happens. */
            void mouseDown (const juce::MouseEvent&) override;
            /** Scrolls by whole rows, no further than the last frame. */
            void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

        private:
            WavetableEditor& editor;
            int scroll = 0;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Strip)
        };

        /** The current frame, large, with its neighbours as ghosts; the mouse draws on it and the
            table is applied when the button goes up. */
        class Wave : public juce::Component
        {
        public:
            explicit Wave (WavetableEditor& owner) : editor (owner) {}

            void paint (juce::Graphics&) override;
            void mouseDown (const juce::MouseEvent&) override;
            void mouseDrag (const juce::MouseEvent&) override;
            void mouseUp (const juce::MouseEvent&) override;

            /** Draws from the previous pen position to p on the current frame; repaints itself. */
            void draw (juce::Point<float> p);

        private:
            WavetableEditor& editor;
            juce::Point<float> lastPoint;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Wave)
        };

        /** The magnitudes of harmonics 1 to 64 of the current frame; dragging sets bars, and
            releasing rebuilds the frame from them in sine phase. */
        class Harmonics : public juce::Component
        {
        public:
            explicit Harmonics (WavetableEditor& owner) : editor (owner) {}

            void paint (juce::Graphics&) override;
            void mouseDown (const juce::MouseEvent&) override;
            void mouseDrag (const juce::MouseEvent&) override;
            void mouseUp (const juce::MouseEvent&) override;

            /** Magnitudes of harmonics 1 to 64; set by every commit, changed by dragging. */
            std::vector<float> bars = std::vector<float> (64, 0.0f);

        private:
            void setBarAt (juce::Point<float> p);

            WavetableEditor& editor;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Harmonics)
        };

        /** Builds the views and the ten buttons; the owner adds the editor hidden. */
        explicit WavetableEditor (TonvaleProcessor& processor);
        ~WavetableEditor() override;

        /** Draws the cached panel, then the title and the status line. */
        void paint (juce::Graphics&) override;
        /** Places the views and buttons and drops the panel cache. */
        void resized() override;

        /** A hide ends the opening, so that late dialog and menu answers do nothing. */
        void visibilityChanged() override;

        /** Loads oscillator newOsc's (0..2) table to edit and applies it: its user table, or a copy
            of the table it plays, which thereby becomes its user table. The owner shows the editor
            first. */
        void open (int newOsc);

        /** Applies the table to the processor as the oscillator's user table and refreshes the
            views; a hidden editor applies nothing. */
        void commit();

        /** Makes frame the current frame without touching the processor: no sample changed. */
        void selectFrame (int frame);

        /** Add (a sine) or Duplicate after the current frame. */
        void addFrame (bool duplicate);

        /** Shows the Morph Fill menu at its button. */
        void morph();

        /** Opens the import dialog for the oscillator being edited. */
        void importFile();

        /** Opens the export dialog with the table's name proposed in the Music folder. */
        void exportFile();

        /** What the Morph Fill menu's answer does; only while this opening lasts. */
        std::function<void (int)> morphFillHandler();

        /** What the import dialog's chosen file does (an empty path: nothing); bound to the
            oscillator edited now and only while this opening lasts. */
        std::function<void (const juce::File&)> importHandler();

        /** What the export dialog's chosen file does (an empty path: nothing); only while this
            opening lasts. */
        std::function<void (const juce::File&)> exportHandler();

        /** The table being edited. */
        const tvl::WavetableData& getTable() const noexcept { return table; }

        /** The edited oscillator, 0..2. */
        int getOsc() const noexcept { return osc; }

        /** The index of the current frame. */
        int getCurrentFrame() const noexcept { return currentFrame; }

        /** The status line: the table's name, the current frame and the count. */
        juce::String statusText() const;

        /** The ten buttons: Import, Export, Add, Duplicate, Delete, Morph Fill, Normalise,
            Smooth, Reset, Close. */
        const std::vector<std::unique_ptr<juce::TextButton>>& getButtons() const noexcept { return buttons; }

        std::function<void()> onClose;   ///< called by Close; the owner hides the editor

        Strip strip;
        Wave wave;
        Harmonics harmonics;

    private:
        void addButton (const juce::String& label, std::function<void()> action, const juce::String& tooltip);
        void editTable (const std::function<bool()>& edit);
        void showError (const juce::String& title, const juce::String& message);
        void paintPanel (juce::Graphics& g) const;

        /** fn, run only while the opening that made it lasts. */
        template <typename... Args>
        std::function<void (Args...)> whileOpen (std::type_identity_t<std::function<void (WavetableEditor&, Args...)>> fn);

        TonvaleProcessor& processor;
        tvl::WavetableData table;
        int osc = 0;
        int currentFrame = 0;
        std::vector<std::unique_ptr<juce::TextButton>> buttons;
        std::unique_ptr<juce::FileChooser> chooser;
        int opening = 0;   // counts openings and hides; a late answer from an earlier one is ignored
        CachedLayer panel;             // the panel and the hint

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableEditor)
    };
}
