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

/** Advances phase n times by `increment`, writing each new phase to phases. Audio thread. */
inline void fillLfoPhases (float* phases, float& phase, float increment, int n) noexcept
{
    float ph = phase;

    for (int i = 0; i < n; ++i)
    {
        advanceLfoPhase (ph, increment);
        phases[i] = ph;
    }

    phase = ph;
}

} // namespace tvl
