/*
 * Simulates short-lived sparks thrown off a polyline. Spawning first fills the table of cumulative
 * lengths, which pointAlong then searches to turn a random distance into a position, so that table
 * must match the trace passed in. Moving has no time step: speeds and fading follow the rate at
 * which it is called.
 */
#include "ui/widgets/ParticleField.h"

#include "ui/widgets/Palette.h"

#include <algorithm>

namespace ui
{
    ParticleField::ParticleField()
    {
        particles.reserve ((size_t) maxParticles);
    }

    juce::Point<float> ParticleField::pointAlong (std::span<const juce::Point<float>> trace, float distance) const noexcept
    {
        const auto end = lengths.begin() + (std::ptrdiff_t) trace.size();
        // Finds the first point strictly beyond distance, from index 1 so that i - 1 exists. With
        // lengths 0, 10, 30 and distance 15 that is point 2, and t is 5 / 20 = 0.25.
        const auto after = std::upper_bound (lengths.begin() + 1, end, distance);
        if (after == end)
            return trace.back();

        const auto i = (size_t) (after - lengths.begin());
        const auto segment = lengths[i] - lengths[i - 1];
        const auto t = segment > 0.0f ? (distance - lengths[i - 1]) / segment : 0.0f;
        return trace[i - 1] + (trace[i] - trace[i - 1]) * t;
    }

    void ParticleField::spawn (std::span<const juce::Point<float>> trace, float level, juce::Random& random) noexcept
    {
        jassert (trace.size() <= maxTracePoints);
        // Truncation makes quiet levels spawn nothing: 0.1 gives 0 attempts, 0.5 gives 4.
        const auto attempts = (int) (9.0f * level);
        if (attempts <= 0 || trace.size() < 2 || trace.size() > maxTracePoints)
            return;

        // The framework's point-along-path allocates its flattening stack on every call; the
        // trace is straight segments, so the walk along it is done here on fixed storage.
        lengths[0] = 0.0f;
        for (size_t i = 1; i < trace.size(); ++i)
            lengths[i] = lengths[i - 1] + trace[i - 1].getDistanceFrom (trace[i]);

        for (int i = 0; i < attempts && (int) particles.size() < maxParticles; ++i)
        {
            const auto at = pointAlong (trace, random.nextFloat() * lengths[trace.size() - 1]);
            Particle p;
            p.x = at.x;
            p.y = at.y;
            p.vx = (random.nextFloat() - 0.5f) * 1.2f;
            // Negative is upwards: at level 1 the speed lies between 0.6 and 3.6 pixels per tick.
            p.vy = -0.6f - 2.0f * random.nextFloat() * (level + 0.5f);
            p.life = 1.0f;
            p.size = 1.5f + 2.0f * random.nextFloat();
            p.colour = random.nextBool() ? colours::cyan : colours::magenta;
            particles.push_back (p);
        }
    }

    void ParticleField::move (float width, float height) noexcept
    {
        for (auto& p : particles)
        {
            p.x += p.vx;
            p.y += p.vy;
            // A spark starting at -0.6 stops rising after 40 ticks and then falls.
            p.vy += 0.015f;
            p.life -= 0.018f;
        }

        std::erase_if (particles, [width, height] (const Particle& p)
        {
            // Written as a negated inside test, so a position that is not a number is dropped too.
            return p.life <= 0.0f || ! (p.x >= 0.0f && p.x < width && p.y >= 0.0f && p.y < height);
        });
    }
}
