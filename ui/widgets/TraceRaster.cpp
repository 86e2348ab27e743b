/*
 * Draws a polyline under several strokes by distance rather than by filling outlines. Strokes
 * alike in shift and ends form a run; for each column, the squared distance from the pixel centres
 * to the nearest segment is found per run, looked up in that run's table of blended colours, and
 * the runs are stacked into one pixel for the canvas. Draw calls layOut, then
 * sortSegmentsIntoColumns, then nearestInColumn, as each relies on what the one before stored. The
 * buffers are members reused between calls, so one raster cannot serve two draws at once.
 */
#include "ui/widgets/TraceRaster.h"

#include "engine/dsp/LaneClones.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ui
{
    namespace
    {
        // Marks a row that no segment has come near; also serves as an open bound for the end
        // tests.
        constexpr auto far = std::numeric_limits<float>::max();

        // A portable vector of eight floats for the distance loop, which the compiler will not
        // vectorise by itself (float selects may trap): one AVX register, or two SSE ones.
        constexpr int lanes = 8;
        using Lanes = float __attribute__ ((vector_size (lanes * sizeof (float))));
    }

    std::array<TraceStroke, 5> glowStrokePasses (juce::Colour colour, float width, float glow)
    {
        const auto passes = glowPasses (colour, width, glow);
        std::array<TraceStroke, 5> strokes;
        for (size_t i = 0; i < strokes.size(); ++i)
            strokes[i] = { passes[i].colour, passes[i].width };
        return strokes;
    }

    void glowAcross (PixelCanvas& canvas, float y, juce::Colour colour, float width, float glow) noexcept
    {
        // Each pass fills a band centred on y, so later passes lie over earlier ones.
        for (const auto& pass : glowPasses (colour, width, glow))
            canvas.fillRows (y - 0.5f * pass.width, y + 0.5f * pass.width, pass.colour);
    }

    // The overlap of a one pixel wide interval centred at distance with the band from -width / 2
    // to width / 2. With width 2, distance 0 gives 1, distance 1 gives 0.5 and distance 1.5 gives
    // 0; with width 0.5, distance 0 gives 0.5.
    float bandCoverage (float distance, float width) noexcept
    {
        const auto half = 0.5f * width;
        return juce::jlimit (0.0f, 1.0f, std::min (distance + 0.5f, half) - std::max (distance - 0.5f, -half));
    }

    // Needs at least two points, which draw checks: with none, the size below would wrap round.
    void TraceRaster::layOut (std::span<const juce::Point<float>> points, std::span<const TraceStroke> strokes, float scale, int height)
    {
        lines.resize (points.size() - 1);
        for (size_t j = 0; j < lines.size(); ++j)
        {
            const auto a = points[j] * scale, b = points[j + 1] * scale;
            const auto delta = b - a;
            const auto lengthSquared = delta.x * delta.x + delta.y * delta.y;
            // Two equal points get an inverse of 0, so the position along the segment comes out as
            // 0 and the distance is that to the point itself, without a division by zero.
            lines[j] = { a, delta, lengthSquared > 0.0f ? 1.0f / lengthSquared : 0.0f,
                         std::min (a.x, b.x), std::max (a.x, b.x), std::min (a.y, b.y), std::max (a.y, b.y) };
        }

        numRuns = 0;
        // Only neighbouring strokes are joined, which keeps the painting order. Shifts of 0, 0, 2
        // make two runs; 0, 2, 0 make three.
        for (size_t first = 0; first < strokes.size();)
        {
            auto last = first + 1;
            while (last < strokes.size() && strokes[last].shiftX == strokes[first].shiftX
                   && strokes[last].roundEnds == strokes[first].roundEnds)
                ++last;

            auto& run = runs[(size_t) numRuns++];
            auto widest = 0.0f;
            for (auto s = first; s < last; ++s)
                widest = std::max (widest, strokes[s].width * scale);
            run.shift = strokes[first].shiftX * scale;
            run.roundEnds = strokes[first].roundEnds;
            // Coverage reaches 0 half a pixel beyond the edge of the widest stroke.
            run.reach = 0.5f * widest + 0.5f;

            // Lookups are made only for distances below reach, so the highest index is the whole
            // part of reach * stepsPerPixel; adding 2 covers it and leaves one entry spare for
            // rounding.
            run.look.resize ((size_t) (run.reach * (float) stepsPerPixel) + 2);
            for (size_t i = 0; i < run.look.size(); ++i)
            {
                const auto distance = (float) i / (float) stepsPerPixel;
                PremultipliedColour look;
                // Later strokes go over earlier ones, so one lookup stands for painting the whole
                // run.
                for (auto s = first; s < last; ++s)
                    look = PremultipliedColour::of (strokes[s].colour, bandCoverage (distance, strokes[s].width * scale)).over (look);
                run.look[i] = look;
            }

            // The extra eight entries take the writes of a last vector that overruns the bottom
            // row. At an unchanged height the buffer is not cleared here, as draw puts back far in
            // the rows it used.
            if (run.nearest.size() != (size_t) (height + lanes))
                run.nearest.assign ((size_t) (height + lanes), far);

            first = last;
        }
    }

    void TraceRaster::sortSegmentsIntoColumns (int width, float reach)
    {
        // A column lists every segment that passes within reach of its centre line, found by
        // counting them per column first and then placing them.
        const auto columnsOf = [&] (size_t j)
        {
            // Column c has its centre at c + 0.5. A segment from 10 to 12 with a reach of 2.5
            // covers columns 7 to 14, whose centres run from 7.5 to 14.5.
            const auto from = (int) std::ceil (lines[j].left - reach - 0.5f);
            const auto to = (int) std::floor (lines[j].right + reach - 0.5f);
            return std::pair { std::max (0, from), std::min (width - 1, to) };
        };

        // Counts go one slot to the right, so that the running sum turns them into start
        // positions: counts of 2, 0, 3 become 0, 2, 2, 5. The extra last slot holds the total and
        // ends the last column.
        firstOfColumn.assign ((size_t) width + 1, 0);
        for (size_t j = 0; j < lines.size(); ++j)
            for (auto [from, to] = columnsOf (j); from <= to; ++from)
                ++firstOfColumn[(size_t) from + 1];

        for (size_t c = 1; c < firstOfColumn.size(); ++c)
            firstOfColumn[c] += firstOfColumn[c - 1];

        segments.resize ((size_t) firstOfColumn.back());
        // A separate copy advances as segments are placed, leaving the starts intact for draw.
        cursor.assign (firstOfColumn.begin(), firstOfColumn.end() - 1);
        for (size_t j = 0; j < lines.size(); ++j)
            for (auto [from, to] = columnsOf (j); from <= to; ++from)
                segments[(size_t) cursor[(size_t) from]++] = (int) j;
    }

    // Lowers nearest to the squared distance from this segment wherever that is smaller, eight
    // rows at a time. The last step may write up to seven rows past to, so the buffer needs that
    // room and the caller must count those rows as used.
    template <bool cutsEnds>
    void TraceRaster::nearestAlong (const Segment& line, float x, int from, int to, float lowest, float highest, float* nearest) noexcept
    {
        const auto abx = line.delta.x, aby = line.delta.y, inverse = line.inverseLengthSquared;
        const auto apx = x - line.start.x;
        auto apy = Lanes { 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f } + ((float) from - line.start.y);
        for (int y = from; y < to; y += lanes, apy += (float) lanes)
        {
            const auto along = (apx * abx + apy * aby) * inverse;
            // Held to 0..1, the position gives the nearest point on the segment itself, which
            // rounds ends and joins.
            auto t = along < 0.0f ? Lanes {} : along;
            t = t > 1.0f ? Lanes {} + 1.0f : t;
            const auto dx = apx - t * abx, dy = apy - t * aby;
            auto squared = dx * dx + dy * dy;
            if constexpr (cutsEnds)
                squared = ((along < lowest) | (along > highest)) ? Lanes {} + far : squared;
            Lanes before;
            // Row from can be any row, so the address may not be aligned for a vector; memcpy
            // allows that.
            std::memcpy (&before, nearest + y, sizeof (Lanes));
            before = squared < before ? squared : before;
            std::memcpy (nearest + y, &before, sizeof (Lanes));
        }
    }

    // Most of a trace's time: built for AVX2 as well, where it takes about a fifth less. Defined
    // before draw, since a function built twice must be before its first call.
    TVL_LANE_CLONES void TraceRaster::nearestInColumn (Run& run, int column, int firstRow, int endRow, int& top, int& bottom) noexcept
    {
        // The pixel's distance to the line shifted right is its distance, shifted left, to the line.
        const auto x = (float) column + 0.5f - run.shift;
        auto* nearest = run.nearest.data();

        for (auto s = firstOfColumn[(size_t) column]; s < firstOfColumn[(size_t) column + 1]; ++s)
        {
            const auto j = (size_t) segments[(size_t) s];
            const auto& line = lines[j];

            // Every point of the segment lies at least across from the column, so a pixel within
            // reach lies within sqrt (reach^2 - across^2) above or below it.
            const auto across = std::max ({ 0.0f, line.left - x, x - line.right });
            // The column lists are built for the widest reach and shift of all runs, so a narrower
            // run can meet segments too far away for it.
            if (across >= run.reach)
                continue;

            // With a reach of 2.5 and 1.5 across, rows up to 2 above or below can be touched.
            const auto upDown = across > 0.0f ? std::sqrt (run.reach * run.reach - across * across) : run.reach;
            const auto from = std::max (firstRow, (int) std::ceil (line.top - upDown - 0.5f));
            const auto to = std::min (endRow, (int) std::floor (line.bottom + upDown - 0.5f) + 1);
            if (from >= to)
                continue;

            // A flat end cuts the stroke square across at the polyline's first and last point;
            // only the end segments of a flat run need the test, kept out of every other's loop.
            const auto cutsStart = ! run.roundEnds && j == 0, cutsEnd = ! run.roundEnds && j + 1 == lines.size();
            if (cutsStart || cutsEnd)
                nearestAlong<true> (line, x, from, to, cutsStart ? 0.0f : -far, cutsEnd ? 1.0f : far, nearest);
            else
                nearestAlong<false> (line, x, from, to, -far, far, nearest);

            top = std::min (top, from);
            // Rounds up to whole vectors so draw also resets the overrun: rows 3 to 12 take two
            // vectors, which makes bottom 19.
            bottom = std::max (bottom, from + (to - from + lanes - 1) / lanes * lanes);
        }
    }

    void TraceRaster::draw (PixelCanvas& canvas, std::span<const juce::Point<float>> points, std::span<const TraceStroke> strokes, float scale)
    {
        jassert (strokes.size() <= (size_t) maxStrokes);
        const auto width = canvas.getWidth(), height = canvas.getHeight();
        if (points.size() < 2 || strokes.empty() || strokes.size() > (size_t) maxStrokes || width == 0)
            return;

        layOut (points, strokes, scale, height);

        auto reach = 0.0f;
        // The columns are sorted once, on unshifted lines, for all runs, so the shift has to widen
        // the reach.
        for (int r = 0; r < numRuns; ++r)
            reach = std::max (reach, runs[(size_t) r].reach + std::abs (runs[(size_t) r].shift));
        sortSegmentsIntoColumns (width, reach);

        // Held apart from the runs: the rows' writes could otherwise alias them and reload them.
        std::array<float*, maxStrokes> nearestOf {};
        std::array<const PremultipliedColour*, maxStrokes> lookOf {};
        std::array<float, maxStrokes> reachSquared {};
        // Taken after layOut, whose resizing could move the storage.
        for (size_t r = 0; r < (size_t) numRuns; ++r)
        {
            nearestOf[r] = runs[r].nearest.data();
            lookOf[r] = runs[r].look.data();
            reachSquared[r] = runs[r].reach * runs[r].reach;
        }

        for (int column = 0; column < width; ++column)
        {
            if (firstOfColumn[(size_t) column] == firstOfColumn[(size_t) column + 1])
                continue;

            // An empty range, which stays empty if no run comes within reach in this column.
            auto top = height, bottom = 0;
            for (int r = 0; r < numRuns; ++r)
                nearestInColumn (runs[(size_t) r], column, canvas.getTopRow(), canvas.getBottomRow(), top, bottom);

            for (int y = top; y < bottom; ++y)
            {
                PremultipliedColour pixel;
                for (int r = 0; r < numRuns; ++r)
                {
                    auto& nearest = nearestOf[(size_t) r][y];
                    const auto squared = nearest;
                    // Resets the row as it is read, because the next column uses the same buffer;
                    // an old distance left here would show up there as a stray mark.
                    nearest = far;
                    // Comparing squares first saves the root for pixels out of reach and keeps the
                    // index inside the table.
                    if (squared < reachSquared[(size_t) r])
                        pixel = lookOf[(size_t) r][(size_t) (std::sqrt (squared) * (float) stepsPerPixel)].over (pixel);
                }

                // Rows past the bottom are visited only for their reset and must not reach the
                // canvas.
                if (pixel.alpha > 0.0f && y < canvas.getBottomRow())
                    canvas.blend (column, y, pixel);
            }
        }
    }
}
