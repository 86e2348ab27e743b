#pragma once

#include "ui/widgets/PixelCanvas.h"

#include <array>
#include <span>
#include <vector>

namespace ui
{
    /** One pass over a polyline: width wide with round joins, round or flat ends, shifted
        shiftX to the right, in colour at its own alpha. Logical pixels. */
    struct TraceStroke
    {
        juce::Colour colour;
        float width = 1.0f;
        float shiftX = 0.0f;
        bool roundEnds = true;
    };

    /** The five passes of glowStroke (colour, width, glow), wide and faint first. */
    std::array<TraceStroke, 5> glowStrokePasses (juce::Colour colour, float width, float glow);

    /** glowStroke (colour, width, glow) of a straight line across the whole canvas at the row
        position y, in pixels (width too): each pass covers whole rows alike, so it is composited
        a row at a time, only in the rows the canvas is limited to. */
    void glowAcross (PixelCanvas& canvas, float y, juce::Colour colour, float width, float glow) noexcept;

    /** The share of a pixel that a straight band width wide covers when its centre line lies
        distance from the pixel's centre (a one-pixel box filter across the band). */
    float bandCoverage (float distance, float width) noexcept;

    /**
        Strokes a polyline into a PixelCanvas by distance: each pixel's distance to the line (for
        each sideways shift) picks its coverage of every pass, and the passes are composited in
        order. The passes of one shift are looked up together from a table of distances, so a
        pixel costs one lookup per shift however many passes there are. Filling the outlines of
        wide strokes of a long polyline costs many times more. Message thread.
    */
    class TraceRaster
    {
    public:
        static constexpr int maxStrokes = 8;
        /** Table entries per pixel of distance. */
        static constexpr int stepsPerPixel = 64;

        /** Composites strokes (at most maxStrokes) of the polyline through points, given in
            logical pixels, into the canvas's limited rows, a canvas pixel being 1 / scale logical
            pixels. Allocates only when the canvas, the polyline or the strokes outgrow what it
            held before. */
        void draw (PixelCanvas& canvas, std::span<const juce::Point<float>> points, std::span<const TraceStroke> strokes, float scale);

    private:
        /** Consecutive strokes with one shift and one kind of end, sharing their distances. */
        struct Run
        {
            float shift = 0.0f, reach = 0.0f;       // pixels; reach = widest half-width + 0.5
            bool roundEnds = true;
            std::vector<PremultipliedColour> look;  // the run's passes composited, by distance
            std::vector<float> nearest;             // squared distance of each row of a column
        };

        /** A segment of the polyline in pixels, with what every column asks of it. */
        struct Segment
        {
            juce::Point<float> start, delta;
            float inverseLengthSquared;   // 0 for a segment of no length
            float left, right, top, bottom;
        };

        void layOut (std::span<const juce::Point<float>> points, std::span<const TraceStroke> strokes, float scale, int height);
        void sortSegmentsIntoColumns (int width, float reach);
        /** Lowers nearest[from .. to - 1] (and up to the next whole group of rows) to the squared
            distances of rows whose centres lie on the vertical line at x to the segment, with
            the points before lowest or past highest along it cut off when cutsEnds. */
        template <bool cutsEnds>
        static void nearestAlong (const Segment& line, float x, int from, int to, float lowest, float highest, float* nearest) noexcept;
        /** Leaves in run.nearest the squared distances of rows firstRow .. endRow - 1 of column
            and widens top .. bottom to every row it wrote. */
        void nearestInColumn (Run& run, int column, int firstRow, int endRow, int& top, int& bottom) noexcept;

        std::array<Run, maxStrokes> runs;
        int numRuns = 0;
        std::vector<Segment> lines;   // the polyline's segments in order
        std::vector<int> firstOfColumn;           // into segments, per column and one past the last
        std::vector<int> segments;                // the segments near each column, by column
        std::vector<int> cursor;
    };
}
