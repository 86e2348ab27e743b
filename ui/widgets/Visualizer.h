#pragma once

#include "ui/widgets/CachedLayer.h"
#include "ui/widgets/ParticleField.h"
#include "ui/widgets/PixelCanvas.h"
#include "ui/widgets/ScopeHistory.h"
#include "ui/widgets/SharedTick.h"
#include "ui/widgets/SpectrumBands.h"
#include "ui/widgets/TraceRaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

class TonvaleProcessor;

namespace ui
{
    /**
        The animated strip under the pages: a sky and a moving ground grid behind the output's
        56-band spectrum, its oscilloscope trace with sparks, two level meters, the voice count
        and the peak level. Its 16 ms tick is the scope FIFO's only reader and keeps draining it
        while hidden, so the history is current when shown. Message thread.
    */
    class Visualizer : public juce::Component
    {
    public:
        /** Starts the 16 ms tick on processor's published output. */
        explicit Visualizer (TonvaleProcessor& processor);

        void paint (juce::Graphics&) override;
        /** Lays out the perspective lines, which never move, and drops what was drawn at the old size. */
        void resized() override;

        /** Drains the scope, follows the peaks, rebuilds trace, spectrum and sparks, and repaints
            what changed; in silence it leaves the drifting grid to driftTimerCallback. */
        void timerCallback();

        /** In silence, takes the two steps of the sleeping 16 ms tick, moves the grid by their
            drift and repaints the rows that changed; wakes the 16 ms tick when sound comes and
            puts it to sleep when silence is back. */
        void driftTimerCallback();

        const ScopeHistory::Samples& getScope() const noexcept { return scope.getSamples(); }
        const std::array<float, SpectrumBands::numBands>& getBands() const noexcept { return spectrum.getLevels(); }
        const juce::Path& getTrace() const noexcept { return scopePath; }
        const std::vector<ParticleField::Particle>& getParticles() const noexcept { return particles.getParticles(); }
        float getPeakLeft() const noexcept { return peakL; }
        float getPeakRight() const noexcept { return peakR; }
        float getLevel() const noexcept { return level; }

    private:
        /** One moving ground line as drawn: its pixel row and its alpha. */
        struct GroundLine
        {
            int row = -1;
            juce::uint8 alpha = 0;
            bool operator== (const GroundLine&) const = default;
        };

        static constexpr int numGroundLines = 10;
        using GroundLines = std::array<GroundLine, numGroundLines>;

        /** The ground lines at the current grid phase. */
        GroundLines groundLines() const;

        /** Whether nothing but the ground lines would change the picture: no trace, sparks,
            bars, voices or level that shows at pixel resolution. */
        bool isQuiet() const;

        /** Whether any spectrum bar is tall enough to be drawn. */
        bool hasBars (float horizon) const;

        /** Moves the grid by the drift held, then repaints, while quiet now and before, only the
            rows of ground lines that moved or changed alpha; else all. */
        void moveGridAndRepaint (bool quiet);

        /** Sky, ground and perspective lines drawn at a pixel scale, redrawn only when size or
            scale change. */
        const juce::Image& backdropAt (float scale);

        void paintLandscape (float scale, float w, float h, float horizon);
        /** The outline's stroke at a pixel scale. */
        const juce::Path& outlineAt (float scale);
        void paintSun (PixelCanvas& target, float scale, float w, float h, float horizon) const;
        void paintSpectrum (juce::Graphics&, float w, float horizon) const;
        /** The layers from the sky to the sparks, drawn into the canvas's rows under clip. */
        void paintCanvas (juce::Rectangle<int> clip, float scale, float w, float h, float horizon);
        void paintTraceAndParticles (float scale);
        void paintMeters (juce::Graphics&, float w, float h) const;
        void paintReadouts (juce::Graphics&, int w, int h) const;

        TonvaleProcessor& processor;
        ScopeHistory scope;
        SpectrumBands spectrum;
        TracePoints tracePoints;
        int numTracePoints = 0;
        juce::Path scopePath;   // the trace's points as a path, rebuilt on every tick
        juce::Path perspectiveLines;   // the outlines of the 29 lines, cut at the sides, laid out for the current size
        CachedLayer backdrop;   // sky, ground and those lines
        ParticleField particles;
        PixelCanvas sunBackdrop;   // the backdrop with the sun at sunBackdropLevel and sunBackdropScale
        float sunBackdropScale = 0.0f, sunBackdropLevel = 0.0f;
        juce::Path outline;   // the outline stroked at outlineScale
        float outlineScale = 0.0f;
        PixelCanvas canvas;   // everything under the meters, at the physical pixel size
        TraceRaster traceRaster;
        juce::Random random;
        float peakL = 0.0f, peakR = 0.0f;
        float level = 0.0f;
        double gridPhase = 0.0;
        double pendingDrift = 0.0;   // of the ticks since the grid last moved
        GroundLines shownLines;   // as of the last repaint asked for
        bool wasQuiet = false;    // likewise
        std::optional<SharedTick> tick;   // every 16 ms, but asleep in silence
        // In silence the grid moves in the wakes the other 33 ms displays paint in, not in its own.
        SharedTick driftTick { 33, [this] { driftTimerCallback(); } };   // last, so it starts on a whole component

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Visualizer)
    };

    /** The scope trace's seven strokes at level 0..1: its red and blue fringes, shifted 1 + 2 *
        level pixels left and right with flat ends, under its cyan glow. */
    std::array<TraceStroke, 7> scopeTraceStrokes (float level);

    /** "VOICES " and the voice count (clamped to 0..16) as at least two digits. */
    juce::String voicesReadout (int voices);

    /** The louder peak in decibels with one decimal and " dB", not below -60.0. */
    juce::String peakReadout (float peakLeft, float peakRight);
}
