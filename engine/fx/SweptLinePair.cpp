/*
 * Keeps two delay lines and their shared LFO phase in step, whether samples are processed or
 * skipped as silence.
 */
#include "engine/fx/SweptLinePair.h"

namespace tvl
{

SweptLinePair::SweptLinePair (float newLineSeconds, FxField newRateField) noexcept
    : lineSeconds (newLineSeconds), rateField (newRateField)
{
}

void SweptLinePair::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (delayLineLength (lineSeconds, sampleRate));
}

void SweptLinePair::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
}

bool SweptLinePair::passSilence (int n, const FxContext& ctx) noexcept
{
    // Both lines are tested before anything moves, so returning false leaves the state untouched.
    if (! lines[0].isSilent() || ! lines[1].isSilent())
        return false;

    for (auto& line : lines)
        line.pushSilence (n);

    const float increment = lfoIncrement (ctx);

    // Stepped per sample because one jump of n * increment could round differently.
    for (int i = 0; i < n; ++i)
        advanceLfoPhase (phase, increment);

    return true;
}

} // namespace tvl
