#include "engine/voice/Envelope.h"

#include "engine/EngineConstants.h"

#include <algorithm>
#include <array>
#include <cassert>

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
// which also keeps the denominator away from 0. A curve far beyond its range of 0..1 is held
// where the exponential's range ends (x = -c * progress, progress below 1).
struct Bend
{
    explicit Bend (float curve) noexcept
        : c (std::min (6.0f * curve, 87.0f)), curved (c >= 0.001f), denominator (curved ? 1.0f - curveExp (-c) : 1.0f)
    {
    }

    float curvedAt (float x) const noexcept { return (1.0f - curveExp (-c * x)) / denominator; }
    float operator() (float x) const noexcept { return curved ? curvedAt (x) : x; }

    float c;
    bool curved;
    float denominator;
};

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

// Turns the progress values in x[0..count) into levels. Kept apart from the serial sum of the
// progress and free of branches, so the exponentials of a run vectorise.
template <EnvStage moving>
void levelsFromProgress (float* x, int count, const Bend& bend, float from, float target) noexcept
{
    if (bend.curved)
        for (int i = 0; i < count; ++i)
            x[i] = stageLevel<moving> (bend.curvedAt (x[i]), from, target);
    else
        for (int i = 0; i < count; ++i)
            x[i] = stageLevel<moving> (x[i], from, target);
}

template <EnvStage moving>
float stageSeconds (const Envelope& env) noexcept
{
    if constexpr (moving == EnvStage::attack)
        return env.attack;
    else if constexpr (moving == EnvStage::decay)
        return env.decay;
    else
        return env.release;
}

bool isMoving (EnvStage stage) noexcept
{
    return stage == EnvStage::attack || stage == EnvStage::decay || stage == EnvStage::release;
}

float movingIncrement (const Envelope& env) noexcept
{
    switch (env.stage)
    {
        case EnvStage::attack:  return increment (env.attack, env.sampleRate);
        case EnvStage::decay:   return increment (env.decay, env.sampleRate);
        case EnvStage::release: return increment (env.release, env.sampleRate);
        case EnvStage::idle:
        case EnvStage::sustain:
        default:                return 0.0f;
    }
}

template <EnvStage moving>
void levelsInStage (const Envelope& env, float* x, int count) noexcept
{
    levelsFromProgress<moving> (x, count, Bend (env.curve), env.startLevel, env.sustain);
}

// Levels from progress values for an envelope that stays in its moving stage throughout.
void levelsInCurrentStage (const Envelope& env, float* x, int count) noexcept
{
    switch (env.stage)
    {
        case EnvStage::attack:  levelsInStage<EnvStage::attack> (env, x, count); break;
        case EnvStage::decay:   levelsInStage<EnvStage::decay> (env, x, count); break;
        case EnvStage::release: levelsInStage<EnvStage::release> (env, x, count); break;
        case EnvStage::idle:
        case EnvStage::sustain:
        default:                break;
    }
}

using Floats4 = float __attribute__ ((vector_size (16)));
}

float Envelope::tick() noexcept
{
    float newLevel;
    process (&newLevel, 1);
    return newLevel;
}

void Envelope::configure (const EnvelopeSettings& settings, float newSampleRate) noexcept
{
    attack = settings.attack;
    decay = settings.decay;
    sustain = settings.sustain;
    release = settings.release;
    curve = settings.curve;
    sampleRate = newSampleRate;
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

void Envelope::advance (int numSamples) noexcept
{
    for (int i = 0; i < numSamples;)
    {
        switch (stage)
        {
            case EnvStage::attack:  i = skipStage<EnvStage::attack> (i, numSamples); break;
            case EnvStage::decay:   i = skipStage<EnvStage::decay> (i, numSamples); break;
            case EnvStage::release: i = skipStage<EnvStage::release> (i, numSamples); break;
            case EnvStage::sustain: level = sustain; return;
            case EnvStage::idle:
            default:                level = 0.0f; return;
        }
    }
}

void Envelope::processVoice (Envelope* envs, float* levels, int numSamples) noexcept
{
    // Each progress sum is a chain of dependent additions; the four chains run as one, in the
    // lanes of a vector. The additions are the ones `process` makes, lane by lane. A
    // stage's progress only grows, so an end below 1 means no stage ended within the step; an
    // envelope whose stage ends (a few times per note) takes the ordinary way from its state,
    // which this pass has not touched.
    constexpr int numEnvs = 4;
    assert (numSamples >= 1 && numSamples <= kRenderStep);

    if (! (isMoving (envs[0].stage) || isMoving (envs[1].stage) || isMoving (envs[2].stage) || isMoving (envs[3].stage)))
    {
        envs[0].process (levels, numSamples);

        for (int e = 1; e < numEnvs; ++e)
            envs[e].advance (numSamples);

        return;
    }

    Floats4 p { envs[0].progress, envs[1].progress, envs[2].progress, envs[3].progress };
    const Floats4 inc { movingIncrement (envs[0]), movingIncrement (envs[1]), movingIncrement (envs[2]), movingIncrement (envs[3]) };
    std::array<float, kRenderStep> firstProgress;

    for (int i = 0; i < numSamples; ++i)
    {
        p += inc;
        firstProgress[(size_t) i] = p[0];
    }

    if (isMoving (envs[0].stage) && p[0] < 1.0f)
    {
        std::copy (firstProgress.begin(), firstProgress.begin() + numSamples, levels);
        levelsInCurrentStage (envs[0], levels, numSamples);
        envs[0].progress = p[0];
        envs[0].level = levels[numSamples - 1];
    }
    else
    {
        envs[0].process (levels, numSamples);
    }

    for (int e = 1; e < numEnvs; ++e)
    {
        auto& env = envs[e];

        if (isMoving (env.stage) && p[e] < 1.0f)
        {
            float end = p[e];
            levelsInCurrentStage (env, &end, 1);
            env.progress = p[e];
            env.level = end;
        }
        else
        {
            env.advance (numSamples);
        }
    }
}

template <EnvStage moving>
int Envelope::runStage (float* levels, int start, int numSamples) noexcept
{
    const float inc = increment (stageSeconds<moving> (*this), sampleRate);
    float p = progress;
    int end = start;

    // The progress values go into levels first and become levels in one pass afterwards.
    for (; end < numSamples; ++end)
    {
        p += inc;

        if (p >= 1.0f)
            break;

        levels[end] = p;
    }

    levelsFromProgress<moving> (levels + start, end - start, Bend (curve), startLevel, sustain);
    progress = p;

    if (end < numSamples)
    {
        finishStage<moving>();
        levels[end] = level;
        return end + 1;
    }

    level = levels[numSamples - 1];
    return numSamples;
}

template <EnvStage moving>
int Envelope::skipStage (int start, int numSamples) noexcept
{
    const float inc = increment (stageSeconds<moving> (*this), sampleRate);
    float p = progress;

    for (int i = start; i < numSamples; ++i)
    {
        p += inc;

        if (p >= 1.0f)
        {
            progress = p;
            finishStage<moving>();
            return i + 1;
        }
    }

    progress = p;
    level = stageLevel<moving> (Bend (curve) (p), startLevel, sustain);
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
        stage = EnvStage::idle;
        level = 0.0f;
    }
}

void Envelope::startRelease() noexcept
{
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
