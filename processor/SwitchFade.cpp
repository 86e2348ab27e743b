/*
 * Multiplies audio by a gain that moves one step per frame, using the step that prepare derives
 * from the sample rate.
 */
#include "processor/SwitchFade.h"

#include <algorithm>

void SwitchFade::prepare (double sampleRate, bool open) noexcept
{
    step = (float) (1.0 / std::max (1.0, kFadeSeconds * sampleRate));
    gain = open ? 1.0f : 0.0f;
}

void SwitchFade::apply (float* left, float* right, int n, bool open) noexcept
{
    const float target = open ? 1.0f : 0.0f;

    // At silence the loop must still run, to zero the samples.
    if (gain == target && open)
        return;

    const float delta = open ? step : -step;

    for (int i = 0; i < n; ++i)
    {
        gain = open ? std::min (target, gain + delta) : std::max (target, gain + delta);
        left[i] *= gain;

        if (right != left)
            right[i] *= gain;
    }
}
