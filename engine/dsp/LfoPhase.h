#pragma once

namespace tvl
{

/** Advances an effect LFO phase in 0..1 by `increment` (rate / sample rate, below 1), wrapping
    once. Turn it into an angle with 6.2831855f. Audio thread. */
inline void advanceLfoPhase (float& phase, float increment) noexcept
{
    phase += increment;

    if (phase >= 1.0f)
        phase -= 1.0f;
}

} // namespace tvl
