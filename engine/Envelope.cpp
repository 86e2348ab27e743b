/*
 * Turns the envelope's settings into one level per sample. The loop in process hands the buffer to
 * runStage, which advances progress, bends it and writes levels until the buffer is full or the
 * stage ends. At a stage's end finishStage picks the next one, and the loop carries on from the
 * following sample. Sustain and idle have no end of their own, so they fill the rest of the buffer
 * at once.
 */
#include "engine/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

namespace
{
// Progress per sample of a stage lasting `seconds`; a stage of 0 or less takes one sample.
float increment (float seconds, float sampleRate) noexcept
{
    return seconds <= 0.0f ? 1.0f : 1.0f / (seconds * sampleRate);
}

// The bend every stage follows, for c = 6 * curve; from c below 0.001 on the stages are linear,
// which also keeps the denominator away from 0.
struct Bend
{
    explicit Bend (float curve) noexcept
        : c (6.0f * curve), curved (c >= 0.001f), denominator (curved ? 1.0f - std::exp (-c) : 1.0f)
    {
    }

    float operator() (float x) const noexcept { return curved ? (1.0f - std::exp (-c * x)) / denominator : x; }

    // The constructor's initialisers read the earlier members, so c, curved and denominator must
    // stay declared in this order.
    float c;
    bool curved;
    float denominator;
};

// Decay ignores startLevel and always falls from 1, while attack and release scale the remaining
// distance: an attack begun at 0.4 stands at 0.7 when bent is 0.5.
template <EnvStage moving>
float stageLevel (float bent, float startLevel, float sustain) noexcept
{
    if constexpr (moving == EnvStage::attack)
        return startLevel + (1.0f - startLevel) * bent;
    else if constexpr (moving == EnvStage::decay)
        return 1.0f + (sustain - 1.0f) * bent;
    else
        return startLevel * (1.0f - bent);
}
}

float Envelope::tick() noexcept
{
    float newLevel;
    process (&newLevel, 1);
    return newLevel;
}

void Envelope::process (float* levels, int numSamples) noexcept
{
    // A stage changes at most a few times per block, so the stage is chosen per run of samples.
    for (int i = 0; i < numSamples;)
    {
        switch (stage)
        {
            case EnvStage::attack:  i = runStage<EnvStage::attack> (levels, i, numSamples); break;
            case EnvStage::decay:   i = runStage<EnvStage::decay> (levels, i, numSamples); break;
            case EnvStage::release: i = runStage<EnvStage::release> (levels, i, numSamples); break;
            case EnvStage::sustain:
                // Read again on each call, so a changed sustain setting jumps straight to the new
                // level without a ramp.
                level = sustain;
                std::fill (levels + i, levels + numSamples, level);
                return;
            case EnvStage::idle:
            default:
                level = 0.0f;
                std::fill (levels + i, levels + numSamples, level);
                return;
        }
    }
}

template <EnvStage moving>
int Envelope::runStage (float* levels, int start, int numSamples) noexcept
{
    const float seconds = moving == EnvStage::attack ? attack : (moving == EnvStage::decay ? decay : release);
    const float inc = increment (seconds, sampleRate);
    const Bend bend (curve);
    const float from = startLevel;
    const float target = sustain;
    float p = progress;
    float last = level;

    for (int i = start; i < numSamples; ++i)
    {
        // Stepping before the level is computed puts the stage's last sample on its target: with
        // an increment of 0.25, progress reads 0.25, 0.5, 0.75, then 1 ends the stage on the
        // fourth sample.
        p += inc;

        if (p >= 1.0f)
        {
            progress = p;
            finishStage<moving>();
            levels[i] = level;
            return i + 1;
        }

        last = stageLevel<moving> (bend (p), from, target);
        levels[i] = last;
    }

    progress = p;
    level = last;
    return numSamples;
}

template <EnvStage moving>
void Envelope::finishStage() noexcept
{
    if constexpr (moving == EnvStage::attack)
    {
        stage = EnvStage::decay;
        progress = 0.0f;
        level = startLevel = 1.0f;
    }
    else if constexpr (moving == EnvStage::decay)
    {
        stage = EnvStage::sustain;
        level = sustain;
    }
    else
    {
        // Progress stays at or above 1 here, which does no harm because startRelease and retrigger
        // both reset it.
        stage = EnvStage::idle;
        level = 0.0f;
    }
}

void Envelope::startRelease() noexcept
{
    // A second call during a release starts it over from the current level, with the full release
    // time again.
    if (stage == EnvStage::idle)
        return;

    stage = EnvStage::release;
    startLevel = level;
    progress = 0.0f;
}

void Envelope::retrigger() noexcept
{
    startLevel = level;
    progress = 0.0f;
    stage = EnvStage::attack;
}

} // namespace tvl
