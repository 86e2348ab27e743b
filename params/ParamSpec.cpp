/*
 * Converts parameter values between their plain range and 0..1, with an optional power curve, and
 * finds a parameter's index by its identifier. Both conversions take their exponent from
 * skewExponent, so within the range one undoes the other apart from rounding.
 */
#include "params/ParamSpec.h"

#include <cmath>
#include <unordered_map>

namespace tvl
{

namespace
{
    // ln(0.5) in single precision, as the skew exponent is defined with it.
    constexpr float kLnHalf = -0.6931472f;

    /** The skew exponent k, or 1 when the record converts linearly. */
    float skewExponent (const ParamSpec& spec) noexcept
    {
        // The strict comparisons also keep the logarithm below away from 0 and 1, where it would
        // be infinite or zero.
        if (! (spec.min < spec.skewCentre && spec.skewCentre < spec.max))
            return 1.0f;

        const float centre = (spec.skewCentre - spec.min) / (spec.max - spec.min);
        // Solves centre^k = 0.5. Glide runs from 0 to 2 with its centre at 0.2, so centre is 0.1
        // and k about 0.301.
        return kLnHalf / std::log (centre);
    }
}

float ParamSpec::toNormalised (float plain) const noexcept
{
    if (min >= max)
        return 0.0f;

    float p = (plain - min) / (max - min);

    if (p < 0.0f)
        p = 0.0f;
    else if (p > 1.0f)
        p = 1.0f;

    const float k = skewExponent (*this);
    return k != 1.0f ? std::pow (p, k) : p;
}

float ParamSpec::fromNormalised (float normalised) const noexcept
{
    float x = normalised;

    if (x < 0.0f)
        x = 0.0f;
    else if (x > 1.0f)
        x = 1.0f;

    const float k = skewExponent (*this);

    if (k != 1.0f)
        x = std::pow (x, 1.0f / k);

    return (max - min) * x + min;
}

int findParam (const std::string& id)
{
    static const std::unordered_map<std::string, int> byId = []
    {
        const auto& specs = paramSpecs();
        std::unordered_map<std::string, int> map;
        map.reserve (specs.size());

        for (int i = 0; i < (int) specs.size(); ++i)
            map[specs[(std::size_t) i].id] = i;

        return map;
    }();

    const auto found = byId.find (id);
    return found != byId.end() ? found->second : -1;
}

} // namespace tvl
