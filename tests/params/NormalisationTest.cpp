#include "params/ParamSpec.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tvl;

namespace
{
    const ParamSpec& spec (const char* id) { return paramSpecs()[(size_t) findParam (id)]; }
}

TEST (Normalisation, SkewPutsTheCentreAtHalfAndClampsTheEnds)
{
    // Tolerances: single-precision log/pow leave a few ulps; the reference figures are rounded to 4 places.
    struct Case { const char* id; float plain, normalised, tol; };
    const Case cases[] {
        { "flt_cutoff", 1000, 0.5f, 1e-6f },
        { "flt_cutoff", 20, 0, 0 },
        { "flt_cutoff", 20000, 1, 0 },
        { "flt_cutoff", 10, 0, 0 },
        { "flt_cutoff", 30000, 1, 0 },
        { "master", 0, 0.5f, 1e-6f },
        { "master", -6, 0.2279f, 1e-4f },
        { "cmp_gain", 0, 0.5f, 1e-6f },
        { "env1_attack", 0.002f, 0.1394f, 1e-4f },
        { "osc_a_pan", 0, 0.5f, 0 },
        { "osc_a_pan", 0.5f, 0.75f, 0 },
        { "fsh_shift", 1000, 0.75f, 0 },
        { "rev_predelay", 50, 0.25f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " " + std::to_string (c.plain));
        EXPECT_NEAR (spec (c.id).toNormalised (c.plain), c.normalised, c.tol);
    }
}

TEST (Normalisation, FromNormalisedInvertsAndClamps)
{
    struct Case { const char* id; float normalised, plain, tol; };
    const Case cases[] {
        { "flt_cutoff", 0.5f, 1000, 0.01f },
        { "flt_cutoff", 0.25f, 68.07f, 0.01f },
        { "master", 0.25f, -5.33f, 0.01f },
        { "env1_attack", 0.25f, 0.025f, 1e-6f },
        { "flt_cutoff", -0.2f, 20, 0 },
        { "flt_cutoff", 1.7f, 20000, 0 },
        { "master", -0.2f, -48, 0 },
        { "master", 1.7f, 6, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " " + std::to_string (c.normalised));
        EXPECT_NEAR (spec (c.id).fromNormalised (c.normalised), c.plain, c.tol);
    }
}

TEST (Normalisation, RoundTripsEveryRecordWithinFloatRounding)
{
    for (const auto& s : paramSpecs())
    {
        for (float x : { 0.0f, 0.1f, 0.37f, 0.5f, 0.81f, 1.0f })
        {
            // Relative to the range: pow/log round-trips lose a few ulps near the steep end of a skew.
            const float tol = 1e-4f * (s.max - s.min);
            EXPECT_NEAR (s.toNormalised (s.fromNormalised (x)) * (s.max - s.min), x * (s.max - s.min), tol) << s.id;
        }
    }
}

TEST (Normalisation, DegenerateRangeAndNaN)
{
    ParamSpec flat;
    flat.min = 3.0f;
    flat.max = 3.0f;
    EXPECT_EQ (flat.toNormalised (7.0f), 0.0f);
    EXPECT_EQ (flat.fromNormalised (0.6f), 3.0f);

    EXPECT_TRUE (std::isnan (spec ("flt_cutoff").toNormalised (NAN)));
    EXPECT_TRUE (std::isnan (spec ("flt_cutoff").fromNormalised (NAN)));
}
