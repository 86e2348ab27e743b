#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <span>
#include <vector>

namespace ui
{
    /** The sparks the visualizer throws off its trace: at most maxParticles, each rising,
        slowing and fading over about 56 ticks. Message thread. */
    class ParticleField
    {
    public:
        static constexpr int maxParticles = 400;

        struct Particle
        {
            float x, y;       ///< position, pixels
            float vx, vy;     ///< velocity, pixels per tick
            float life;       ///< 1 down to 0
            float size;       ///< pixels
            juce::Colour colour;
        };

        /** Reserves room for maxParticles, so ticks never allocate. */
        ParticleField();

        /** Makes truncate(9 level) attempts to start a particle at a random point along the
            polyline trace (at most maxTracePoints points); spawning stops when the field is full
            or the trace has no segment. Five draws per particle, in order: place, vx, vy, size,
            colour. Does not allocate. */
        void spawn (std::span<const juce::Point<float>> trace, float level, juce::Random& random) noexcept;

        static constexpr size_t maxTracePoints = 600;

        /** Moves every particle one tick and drops, keeping the order of the rest, those that
            died or left 0 <= x < width, 0 <= y < height. */
        void move (float width, float height) noexcept;

        const std::vector<Particle>& getParticles() const noexcept { return particles; }

    private:
        /** The point at distance along trace, whose cumulative segment lengths are in lengths. */
        juce::Point<float> pointAlong (std::span<const juce::Point<float>> trace, float distance) const noexcept;

        std::vector<Particle> particles;
        std::array<float, maxTracePoints> lengths {};   // length of the trace up to each point
    };
}
