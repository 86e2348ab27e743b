/*
 * Turns a plain parameter value into its display text. formatValue() replaces a non-finite value,
 * then goes by the parameter's kind; continuous values go on to formatFloat(), which goes by the
 * unit. Numbers pass through Rounded, so sign and digits come from the same rounded value.
 */
#include "ui/widgets/FormatValue.h"

#include <cmath>

namespace ui
{
    namespace
    {
        /** x rounded to decimals places. The sign follows the rounded value, so a value that
            rounds to zero never reads "-0" or "+0". */
        struct Rounded
        {
            Rounded (double x, int decimals)
            {
                const auto scale = std::pow (10.0, decimals);
                // With no decimals, -0.3 becomes -0 here, then 0 below, and reads "0".
                value = std::round (x * scale) / scale;
                if (value == 0.0)
                    value = 0.0;   // drops the sign of -0

                // Going through an integer gives whole numbers without a decimal point.
                text = decimals > 0 ? juce::String (value, decimals) : juce::String ((juce::int64) value);
            }

            juce::String withSign() const { return value > 0.0 ? "+" + text : text; }

            double value;
            juce::String text;
        };

        juce::String formatFloat (const tvl::ParamSpec& spec, double x)
        {
            const auto& unit = spec.unit;

            // The unit is chosen before rounding: 0.35 reads "350 ms" and 1.5 reads "1.50 s".
            if (unit == "s")
                return x < 1.0 ? Rounded (x * 1000.0, 0).text + " ms" : Rounded (x, 2).text + " s";
            if (unit == "Hz")
            {
                if (std::abs (x) >= 1000.0)
                    return Rounded (x / 1000.0, 2).text + " kHz";
                // Below 10 Hz two decimals keep slow rates apart: 5.5 reads "5.50 Hz", 440 reads
                // "440 Hz".
                return Rounded (x, std::abs (x) < 10.0 ? 2 : 0).text + " Hz";
            }
            if (unit == "dB")
                return Rounded (x, 1).text + " dB";
            if (unit == "ms")
                return Rounded (x, 0).text + " ms";
            if (unit == "st")
                return Rounded (x, 2).withSign() + " st";
            if (unit == "ct")
                return Rounded (x, 0).withSign() + " ct";

            // Any other unit is taken as a fraction, with a plus sign only where the range also
            // goes below zero.
            return spec.min < 0.0f ? signedPercent (x) : Rounded (x * 100.0, 0).text + "%";
        }
    }

    juce::String signedPercent (double fraction)
    {
        return Rounded (fraction * 100.0, 0).withSign() + "%";
    }

    juce::String formatValue (const tvl::ParamSpec& spec, float value)
    {
        const double x = std::isfinite (value) ? value : spec.defaultValue;

        switch (spec.kind)
        {
            case tvl::ParamKind::Int:
            {
                const Rounded whole (x, 0);
                return spec.min < 0.0f ? whole.withSign() : whole.text;
            }
            case tvl::ParamKind::Bool:
                return x > 0.5 ? "On" : "Off";
            case tvl::ParamKind::Choice:
            {
                // Without this, last would be -1 and there would be no label to index.
                if (spec.choices.empty())
                    return {};
                const auto last = (double) spec.choices.size() - 1.0;
                // Limited before the cast, since a negative double has no valid size_t. With three
                // choices, 2.9 gives index 2 and -1 gives 0.
                const auto index = (size_t) juce::jlimit (0.0, last, std::trunc (x));
                return juce::String::fromUTF8 (spec.choices[index].label.c_str());
            }
            default:
                return formatFloat (spec, x);
        }
    }
}
