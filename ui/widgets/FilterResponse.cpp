#include "ui/widgets/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace ui
{
    namespace
    {
        using Complex = std::complex<double>;

        constexpr double twoPi = 6.283185307179586;
        constexpr float lowestHz = 20.0f, highestHz = 20000.0f;
        const float decades = std::log (1000.0f);

        // Three formants per vowel, in Hz; the cutoff sweeps through the five rows.
        constexpr double vowels[5][3] = {
            { 730.0, 1090.0, 2440.0 },
            { 530.0, 1840.0, 2480.0 },
            { 270.0, 2290.0, 3010.0 },
            { 570.0,  840.0, 2410.0 },
            { 300.0,  870.0, 2240.0 },
        };

        Complex stateVariable (tvl::FilterType type, Complex s, double resonance)
        {
            const double k = 2.0 - 1.98 * resonance;
            const Complex d = s * s + k * s + 1.0;

            switch (type)
            {
                case tvl::FilterType::svf_bp:    return k * s / d;
                case tvl::FilterType::svf_hp:    return s * s / d;
                case tvl::FilterType::svf_notch: return (s * s + 1.0) / d;
                default:                         return 1.0 / d;
            }
        }

        // The feedback always runs over four poles, whatever the output's slope.
        Complex ladder (int poles, Complex s, double resonance)
        {
            const double q = 4.2 * resonance;
            const Complex p = 1.0 / (1.0 + s);
            const Complex p2 = p * p, p4 = p2 * p2;
            return (1.0 + q / 2.0) * (poles == 4 ? p4 : p2) / (1.0 + q * p4);
        }

        // A delay of one period of the cutoff frequency, fed back by g.
        Complex comb (double w, double resonance)
        {
            const double g = 0.5 + 0.48 * resonance;
            const Complex z = std::polar (1.0, -twoPi * w);
            return 0.5 * (1.0 + z / (1.0 - g * z));
        }

        Complex formant (double hz, double cutoff, double resonance)
        {
            const double v = 4.0 * std::clamp (std::log (cutoff / 20.0) / std::log (1000.0), 0.0, 1.0);
            const int row = std::min ((int) v, 3);
            const double t = v - row;
            const double d = 1.0 / (4.0 + 16.0 * resonance);
            const double weights[3] = { 1.0, 0.7, 0.45 };
            Complex sum;

            for (int k = 0; k < 3; ++k)
            {
                const double centre = vowels[row][k] + (vowels[row + 1][k] - vowels[row][k]) * t;
                const Complex s (0.0, hz / centre);
                sum += weights[k] * d * s / (s * s + d * s + 1.0);   // unity gain at its centre
            }

            return 1.6 * sum;
        }
    }

    float filterMagnitude (tvl::FilterType type, float hz, float cutoff, float resonance, float mix) noexcept
    {
        const double w = (double) hz / (double) cutoff;
        const Complex s (0.0, w);
        Complex h;

        switch (type)
        {
            case tvl::FilterType::ladder_lp24: h = ladder (4, s, resonance); break;
            case tvl::FilterType::ladder_lp12: h = ladder (2, s, resonance); break;
            case tvl::FilterType::comb:        h = comb (w, resonance); break;
            case tvl::FilterType::formant:     h = formant (hz, cutoff, resonance); break;
            default:                           h = stateVariable (type, s, resonance); break;
        }

        const Complex blended = (double) mix * h + (1.0 - (double) mix);
        return (float) std::hypot (blended.real(), blended.imag());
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
        return lowestHz * std::pow (1000.0f, (float) i / (float) (points - 1));
    }

    float FilterPlot::yForMagnitude (float magnitude) const noexcept
    {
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

    FilterHandle handleForPointer (int componentWidth, int componentHeight, float x, float y, FilterHandle current) noexcept
    {
        const auto plot = FilterPlot::forSize (componentWidth, componentHeight);
        FilterHandle handle = current;

        if (plot.width > 0.0f)
            handle.cutoffHz = std::clamp (lowestHz * std::pow (1000.0f, (x - 8.0f) / plot.width), lowestHz, highestHz);

        const float resonanceZero = plot.height + 2.0f;

        if (plot.height > 0.0f && resonanceZero != 18.0f)
            handle.resonance = std::clamp ((y - resonanceZero) / (18.0f - resonanceZero), 0.0f, 1.0f);

        return handle;
    }
}
