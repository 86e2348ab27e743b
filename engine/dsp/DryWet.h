#pragma once

namespace tvl
{

/** The effect modules' dry/wet blend dry + (wet - dry) * mix; mix 0 returns dry exactly. Any thread. */
inline float mixDryWet (float dry, float wet, float mix) noexcept
{
    return dry + (wet - dry) * mix;
}

} // namespace tvl
