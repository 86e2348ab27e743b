/*
 * Turns a warp mode and its amount into the numbers the oscillator's loops need. When its plan
 * changes, the oscillator multiplies the two slots' mip factors to choose a table level. For every
 * step it also prepares both slots, whose kind then selects the kernel in warpPhases or
 * shapeSamples. The mode is resolved here, so the sample loops see just a kind, a constant and
 * per-sample terms.
 */
#include "engine/voice/Warp.h"

#include <cassert>
#include <cmath>

namespace tvl
{

namespace
{
bool takesSource (WarpMode mode) noexcept
{
    // Relies on the enum order: every value from fm_a (9) to rm_sub (21) reads a source, so a mode
    // inserted between them would need one too.
    return mode >= WarpMode::fm_a && mode <= WarpMode::rm_sub;
}

WarpKind kindOf (WarpMode mode) noexcept
{
    switch (mode)
    {
        case WarpMode::sync:       return WarpKind::sync;
        case WarpMode::bend_plus:
        case WarpMode::bend_minus: return WarpKind::bend;
        case WarpMode::pwm:        return WarpKind::pwm;
        case WarpMode::mirror:     return WarpKind::mirror;
        case WarpMode::quantize:   return WarpKind::quantize;
        case WarpMode::fold:       return WarpKind::fold;
        case WarpMode::asym:       return WarpKind::asym;
        case WarpMode::fm_a:
        case WarpMode::fm_b:
        case WarpMode::fm_c:
        case WarpMode::fm_sub:
        case WarpMode::fm_noise:   return WarpKind::fm;
        case WarpMode::am_a:
        case WarpMode::am_b:
        case WarpMode::am_c:
        case WarpMode::am_sub:     return WarpKind::am;
        case WarpMode::rm_a:
        case WarpMode::rm_b:
        case WarpMode::rm_c:
        case WarpMode::rm_sub:     return WarpKind::rm;
        default:                   return WarpKind::none;
    }
}
}

double warpMipFactor (WarpMode mode, double amount) noexcept
{
    switch (mode)
    {
        case WarpMode::sync:       return 1.0 + 7.0 * amount;
        case WarpMode::bend_plus:  return 1.0 + 4.0 * amount;
        case WarpMode::bend_minus: return 1.0 + 3.0 * amount;
        // This is the slope of the pwm kernel's steeper half, 0.5 / c with c = 0.5 - 0.48 *
        // amount; at amount 1, c is 0.02 and the factor 25.
        case WarpMode::pwm:        return 1.0 / (1.0 - 0.96 * amount);
        case WarpMode::mirror:     return 1.0 + amount;
        case WarpMode::fm_a:
        case WarpMode::fm_b:
        case WarpMode::fm_c:
        case WarpMode::fm_sub:
        case WarpMode::fm_noise:   return 1.0 + 6.0 * amount;
        default:                   return 1.0;
    }
}

WarpSlot WarpSlot::prepare (WarpMode mode, float amount, const float* source, int n) noexcept
{
    assert (n <= kRenderStep);
    WarpSlot slot;

    // Written as ! (a > 0) so that a NaN amount also does nothing.
    if (! (amount > 0.0f) || (takesSource (mode) && source == nullptr))
        return slot;

    const float a = amount;
    slot.kind = kindOf (mode);
    slot.amount = a;

    switch (mode)
    {
        case WarpMode::sync:       slot.constant = 1.0f + 7.0f * a; break;
        case WarpMode::bend_plus:  slot.constant = 6.0f * a; break;
        // Staying above -1 keeps the bend kernel's divisor c * x + 1 at 0.14 or more for phases
        // 0..1.
        case WarpMode::bend_minus: slot.constant = -0.86f * a; break;
        case WarpMode::pwm:        slot.constant = 0.5f - 0.48f * a; break;
        // Steps per cycle halve with each tenth of the amount: 64 at 0.5, and 2 at 1, where phase
        // 0.7 reads as 0.5.
        case WarpMode::quantize:   slot.constant = std::exp2 ((1.0f - a) * 10.0f + 1.0f); break;
        // sin (s (1 + 5a) pi / 2) is a quarter of (1 + 5a) turns per unit of s.
        case WarpMode::fold:       slot.constant = (1.0f + 5.0f * a) * 0.25f; break;
        case WarpMode::asym:       slot.constant = 1.0f - 0.9f * a; break;
        // Mirror needs no constant because the renderer uses the amount itself as its weight; FM,
        // AM and RM use perSample.
        default:                   break;
    }

    if (slot.kind == WarpKind::fm)
    {
        // frac (v + t) equals frac (v + frac (t)); wrapping t here leaves one subtraction per
        // copy. A non-finite source sample counts as 0, keeping the kernel's whole part in range.
        for (int j = 0; j < n; ++j)
        {
            const float t = 2.0f * a * source[j];
            // Floor, unlike truncation, wraps negative offsets upwards: -0.25 becomes 0.75.
            slot.perSample[(size_t) j] = std::isfinite (t) ? t - std::floor (t) : 0.0f;
        }
    }
    else if (slot.kind == WarpKind::am)
    {
        // The source is mapped from -1..1 to 0..1 first, so the gain never inverts the sample: at
        // amount 0.5, a source of -1 gives 0.5.
        for (int j = 0; j < n; ++j)
            slot.perSample[(size_t) j] = 1.0f - a + a * (0.5f * source[j] + 0.5f);
    }
    else if (slot.kind == WarpKind::rm)
    {
        // The source keeps its sign here, so at amount 1 a source of -1 inverts the sample, while
        // at 0.5 it silences it.
        for (int j = 0; j < n; ++j)
            slot.perSample[(size_t) j] = 1.0f - a + a * source[j];
    }

    return slot;
}

} // namespace tvl
