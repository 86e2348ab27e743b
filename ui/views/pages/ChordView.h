#pragma once

#include "params/ParamBlocks.h"
#include "ui/views/pages/PreviewKey.h"
#include "ui/widgets/ShowingTick.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <vector>

class TonvaleProcessor;

namespace ui
{
    /**
        The chord view of the chord memory panel. In Key: seven pads for the degrees of the
        chosen key and scale, each with its numeral and chord name, lit while the held notes
        contain its chord, over a three-octave keyboard of the held notes and the scale. Fixed
        Shape: the chord shape spelled on C over a keyboard of its notes.

        A pad press sounds through the processor's keyboard state: one trigger note that the
        engine's chord memory, switched on by the press if it was off, turns into the degree's
        chord; so a pad sounds exactly as its key would from a MIDI keyboard.

        Its 50 ms tick runs while the view shows and repaints only when what the view shows changed (the chord settings, or in
        In Key the held notes); hover and press repaint at once. Message thread.
    */
    class ChordView : public juce::Component
    {
    public:
        /** No hover, no press; the 50 ms tick runs while the view shows. */
        explicit ChordView (TonvaleProcessor& processor);

        /** Releases a pad still held. */
        ~ChordView() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** Repaints when the chord settings or the held notes shown changed since the last one. */
        void timerCallback();

        /** Pad pad's (0 to 6) rectangle in a view of viewWidth; the row of seven with 6-pixel
            gaps from x = 12 to viewWidth - 12, from y = 34, 110 high. */
        static juce::Rectangle<float> padBounds (int pad, float viewWidth) noexcept;

        /** The pad whose rectangle holds p (left and top edges in, right and bottom out) in a
            view of viewWidth, or -1; a view too narrow for pads has none. */
        static int padAt (juce::Point<float> p, float viewWidth) noexcept;

        /** The trigger note of pad (0 to 6): 60 plus the pad's white key from C with white keys
            on, else the degree's root in the octave from C3 moved up by key. */
        static int padNote (int pad, int key, int scale, bool whiteKeys) noexcept;

        /** Which pads are lit by held notes: a pad whose chord's every pitch class is held.
            Nothing is lit while nothing is held. */
        static std::array<bool, 7> padsLitBy (const std::bitset<128>& held, int key, int scale, int chordSize);

        /** The Fixed Shape notes on C4: the shape's intervals with every second tone raised by
            spread octaves. */
        static std::vector<int> shapeNotes (int type, int spread);

        /** The Fixed Shape title: the shape's name, " on C   " and its notes' names two spaces
            apart. */
        static juce::String shapeTitle (int type, int spread);

        /** The pad under the mouse, -1 for none. */
        int getHoverPad() const noexcept { return hoverPad; }
        /** The pad held down by the mouse, -1 for none. */
        int getPressedPad() const noexcept { return pressedPad; }
        /** The note the view holds pressed on the keyboard state, -1 for none. */
        int getPreviewNote() const noexcept { return previewKey.getNote(); }

    private:
        /** The chord parameters as the view reads them: choices truncated, switches on above 0.5. */
        struct Settings
        {
            bool on = false;
            int mode = 0, key = 0, scale = 0, size = 0, type = 0, spread = 0;
            bool white = false;

            bool operator== (const Settings&) const = default;
        };

        /** Everything the tick compares: the settings, and the held notes where they show. */
        struct Shown
        {
            Settings settings;
            std::bitset<128> held;

            bool operator== (const Shown&) const = default;
        };

        Settings readSettings() const noexcept;
        std::bitset<128> readHeldNotes() const noexcept;
        Shown shownNow() const noexcept;
        void paintInKey (juce::Graphics&, juce::Rectangle<float>, const Settings&);
        void paintFixedShape (juce::Graphics&, juce::Rectangle<float>, const Settings&);
        void releasePad();

        TonvaleProcessor& processor;
        int hoverPad = -1;
        int pressedPad = -1;

        std::array<std::atomic<float>*, tvl::ChordParam::count> chordValues {};   // raw values, in block order
        juce::RangedAudioParameter& chordOn;
        PreviewKey previewKey;
        Shown lastShown;

        ShowingTick tick { *this, 50, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordView)
    };
}
