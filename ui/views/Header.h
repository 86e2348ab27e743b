#pragma once

#include "ui/widgets/CachedLayer.h"
#include "ui/widgets/SharedTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class TonvaleProcessor;

namespace ui
{
    /**
        The opaque title strip across the top of the editor: the signature mark, the title and
        the maker line over three drifting glows. Now and then, more often the louder the output,
        it plays a short glitch burst. Ticks 30 times a second and repaints only what a tick
        changes: the mark and the title for a glitch frame, and where a glow moved far enough to
        change a colour level, the area that glow covers. Ignores the mouse. Message thread.
    */
    class Header : public juce::Component
    {
    public:
        /** Loads the signature mark and starts the 33 ms animation tick. */
        explicit Header (TonvaleProcessor& processor);

        void paint (juce::Graphics&) override;

        /** Advances the clock by 1/30 s, counts a burst down or rolls for a new one (odds
            0.05 x peakLeft + 0.012 per tick), then repaints what changed. */
        void timerCallback();

    private:
        /** The area a glitch frame draws over: the mark and the title with their copies. */
        static juce::Rectangle<int> glitchArea (int height) noexcept;

        /** The signature's alpha at the size a box of boxWidth shows it at pixel scale. */
        juce::Image markFor (float boxWidth, float scale) const;

        static constexpr int numGlows = 3;

        /** Centre of a glow at animation time t, in component pixels. */
        juce::Point<float> glowCentre (int glow, float t) const;

        /** Whether a glow moved by a colour level since the glows were last drawn. */
        bool glowsMoved() const;

        /** Moves the glows to the current clock and repaints what that can change: the pixels
            each glow covers at its old centre or its new one. */
        void stepGlows();

        /** The glow layer anew: the background and the glows at their shown centres. */
        void renderGlowLayer();

        /** The background and the glows from the kept full-resolution picture. */
        void paintGlows (juce::Graphics&);
        void paintSignature (juce::Graphics&);
        /** The halo and the mark, over the glitch's copies while a burst runs. */
        void drawMarks (juce::Graphics&) const;
        void paintTitle (juce::Graphics&) const;
        void paintBottomLine (juce::Graphics&) const;

        TonvaleProcessor& processor;
        juce::Image signature;
        juce::Image mark, haloMark;   // signature resampled once per pixel scale, for speed
        float markScale = 0.0f;
        CachedLayer stillMarks;      // the halo and the mark at markScale, outside a burst
        static constexpr float stillMarksWidth = 96.0f, stillMarksHeight = 52.0f;   // covers both boxes
        double clock = 0.0;          // animation time in seconds
        int glitchTicks = 0;         // ticks left of the running burst, 0 when idle
        float glitchSeed = 0.5f;     // drawn when a burst starts, 0..1
        juce::Random random;
        std::array<juce::Point<float>, numGlows> shownGlowCentres {};   // as the glow layer draws them
        bool glitchShown = false;                                       // as of the last repaint asked for

        // The background and the glows, one pixel per glowCell x glowCell component pixels,
        // and that layer enlarged into the full-resolution picture that paint copies.
        static constexpr int glowCell = 8;
        juce::Image glowLayer;
        juce::Rectangle<int> glowLayerBounds;
        CachedLayer glowPicture;
        juce::Rectangle<int> staleGlows;   // where the picture lags the shown centres, in component pixels

        SharedTick tick { 33, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
    };
}
