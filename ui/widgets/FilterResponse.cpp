/*
 * Holds the arithmetic behind the filter plot: frequency to x, level and resonance to y, and a
 * pointer position back to cutoff and resonance. The mappings share the margins set in forSize(),
 * and handleForPointer() inverts xForHz() and yForResonance(), so a change to one needs the same
 * change in the other.
 */
#include "ui/widgets/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace ui
{
    namespace
    {
        constexpr float lowestHz = 20.0f, highestHz = 20000.0f;
        // Natural log of highestHz / lowestHz. The factor 1000 also stands in the powers below and
        // must change along with the two limits.
        const float decades = std::log (1000.0f);
    }

    FilterPlot FilterPlot::forSize (int componentWidth, int componentHeight) noexcept
    {
        FilterPlot plot;
        plot.width = (float) std::max (componentWidth - 16, 0);
        plot.height = (float) std::max (componentHeight - 20, 0);
        plot.bottom = 10.0f + plot.height;
        return plot;
    }

    float FilterPlot::xForHz (float hz) const noexcept
    {
        return 8.0f + width * std::log (hz / lowestHz) / decades;
    }

    float FilterPlot::hzAtPoint (int i, int points) noexcept
    {
        // Point 110 of 221 is halfway: 20 * sqrt (1000), about 632 Hz. points must be at least 2,
        // or the division is by zero.
        return lowestHz * std::pow (1000.0f, (float) i / (float) (points - 1));
    }

    float FilterPlot::yForMagnitude (float magnitude) const noexcept
    {
        // The floor keeps silence away from the log of 0; it equals -80 dB, well under the plot's
        // lower limit.
        const float db = 20.0f * std::log10 (std::max (magnitude, 0.0001f));

        // Written so that a level that is not a number falls to the bottom too.
        if (! (db >= -36.0f))
            return bottom;

        return bottom - height * (std::min (db, 24.0f) + 36.0f) / 60.0f;
    }

    float FilterPlot::yForResonance (float resonance) const noexcept
    {
        const float rest = bottom - 8.0f;
        return rest + resonance * (18.0f - rest);
    }

    float FilterPlot::curveY (int i, const FilterCurve& curve) const noexcept
    {
        return yForMagnitude (curve.on ? tvl::Filter::gainAt (curve.settings, hzAtPoint (i, kFilterCurvePoints)) : 1.0f);
    }

    FilterHandle handleForPointer (int componentWidth, int componentHeight, float x, float y, FilterHandle current) noexcept
    {
        const auto plot = FilterPlot::forSize (componentWidth, componentHeight);
        FilterHandle handle = current;

        if (plot.width > 0.0f)
            handle.cutoffHz = std::clamp (lowestHz * std::pow (1000.0f, (x - 8.0f) / plot.width), lowestHz, highestHz);

        // The same row as rest in yForResonance(). In a plot 100 high it is 102, so y = 60 gives
        // (60 - 102) / (18 - 102) = 0.5.
        const float resonanceZero = plot.height + 2.0f;

        if (plot.height > 0.0f && resonanceZero != 18.0f)
            handle.resonance = std::clamp ((y - resonanceZero) / (18.0f - resonanceZero), 0.0f, 1.0f);

        return handle;
    }
}
