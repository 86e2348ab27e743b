#include "engine/dsp/Rng.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST (Rng, DrawsTheXorshiftSequenceFromTheEngineSeed)
{
    // Worked by hand from 0x9e3779b9 with shifts 13 left, 17 right, 5 left on 32 bits.
    const std::uint32_t expected[] = { 0x510c4619u, 0xe02e553eu, 0x7bb98f3au, 0x0183a8b5u, 0xe6336d1fu };
    tvl::Rng rng;

    for (auto e : expected)
        EXPECT_EQ (rng.next(), e);
}

TEST (Rng, UniformAndBipolarUseTheTop24Bits)
{
    tvl::Rng rng;
    EXPECT_EQ (rng.uniform(), (float) (0x510c4619u >> 8) / 16777216.0f);
    EXPECT_EQ (rng.bipolar(), 2.0f * ((float) (0xe02e553eu >> 8) / 16777216.0f) - 1.0f);

    // The extremes of the mapping: state bits below 8 are ignored, 1 is never reached.
    tvl::Rng probe;
    for (int i = 0; i < 100000; ++i)
    {
        const float u = probe.uniform();
        ASSERT_GE (u, 0.0f);
        ASSERT_LT (u, 1.0f);
    }
}

TEST (Rng, TwoGeneratorsSeededAlikeStayInStep)
{
    tvl::Rng a, b (tvl::Rng::defaultSeed), other (12345u);
    bool differs = false;

    for (int i = 0; i < 1000; ++i)
    {
        const auto x = a.next();
        ASSERT_EQ (x, b.next());
        differs = differs || x != other.next();
    }

    EXPECT_TRUE (differs);
}
