/*
 * Checks how modulation slots become offsets on parameters and how an offset shifts a parameter's
 * value. A test writes slots into a parameter store, runs the matrix over it and reads the
 * offsets, which are indexed by parameter and in normalised units. The offsets and the list of
 * touched entries live in the fixture and carry over from one run to the next, which is how a
 * later run can clear an earlier one's result. Route gathering and the final value calculation are
 * also tested directly.
 */
#include "engine/voice/ModMatrix.h"
#include "engine/ModSource.h"
#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

using namespace tvl;

/** A parameter store at the table's defaults, sources all at 1 unless set otherwise. */
struct MatrixFixture : ::testing::Test
{
    void SetUp() override
    {
        for (int p = 0; p < kNumParams; ++p)
            params[(size_t) p].store (paramSpecs()[(size_t) p].defaultValue);

        // With a source at 1, a slot's offset is simply its amount.
        std::fill (std::begin (sources), std::end (sources), 1.0f);
        sources[(int) ModSource::none] = 0.0f;
    }

    // The destination is an index into the modDestinations list, not a parameter number; use
    // destinationOf to convert.
    void setSlot (int slot, ModSource src, int dst, float amount)
    {
        params[(size_t) modSlotParam (slot, ModSlotParam::src)].store ((float) src);
        params[(size_t) modSlotParam (slot, ModSlotParam::dst)].store ((float) dst);
        params[(size_t) modSlotParam (slot, ModSlotParam::amt)].store (amount);
    }

    // A parameter missing from the list gives the list's size, an index the matrix skips, so the
    // slot would do nothing.
    static int destinationOf (const char* id)
    {
        const auto& list = modDestinations();
        return (int) (std::find (list.begin(), list.end(), findParam (id)) - list.begin());
    }

    void run() { runModMatrix (params, sources, offsets.data(), touched.data(), touchedCount); }

    ParamValues params;
    float sources[kNumModSources] {};
    std::array<float, kNumParams> offsets {};
    std::array<int, kNumModSlots> touched {};
    int touchedCount = 0;
};

TEST_F (MatrixFixture, SlotsOnOneDestinationAddAndTheEffectiveValueClamps)
{
    const int pos = findParam ("osc_a_pos");
    setSlot (0, ModSource::macro1, destinationOf ("osc_a_pos"), 0.8f);
    setSlot (5, ModSource::velocity, destinationOf ("osc_a_pos"), 0.7f);
    run();

    EXPECT_FLOAT_EQ (offsets[(size_t) pos], 1.5f);
    // 0 + 1.5 is beyond the normalised range, so the result is the parameter's maximum.
    EXPECT_EQ (effectiveValue (pos, 0.0f, 0.0f, offsets[(size_t) pos]), paramSpecs()[(size_t) pos].max);
}

TEST_F (MatrixFixture, SkipsSlotsWithoutSourceOrDestinationAndClearsOnlyWhatItWrote)
{
    const int cutoffDst = destinationOf ("flt_cutoff");
    const int numDestinations = (int) modDestinations().size();

    // Three dead slots: no source, destination 0, and an index one past the list's end.
    setSlot (0, ModSource::none, cutoffDst, 1.0f);
    setSlot (1, ModSource::lfo1, 0, 1.0f);
    setSlot (2, ModSource::lfo1, numDestinations, 1.0f);
    run();
    EXPECT_EQ (touchedCount, 0);
    EXPECT_TRUE (std::all_of (offsets.begin(), offsets.end(), [] (float o) { return o == 0.0f; }));

    setSlot (3, ModSource::env2, cutoffDst, -0.25f);
    sources[(int) ModSource::env2] = 0.5f;
    run();
    EXPECT_EQ (touchedCount, 1);
    EXPECT_FLOAT_EQ (offsets[(size_t) findParam ("flt_cutoff")], -0.125f);

    // No slot names the cutoff now, so its old offset of -0.125 goes only if the run clears what
    // the previous one wrote.
    setSlot (3, ModSource::none, 0, 0.0f);
    run();
    EXPECT_EQ (offsets[(size_t) findParam ("flt_cutoff")], 0.0f);
}

TEST_F (MatrixFixture, RoutesKeepTheLiveSlotsInOrderAndNameTheSourcesTheyRead)
{
    const int cutoffDst = destinationOf ("flt_cutoff");
    setSlot (2, ModSource::lfo4, cutoffDst, 0.5f);
    // Without a source this slot is dropped, so slot 9 becomes route 1.
    setSlot (7, ModSource::none, cutoffDst, 1.0f);
    setSlot (9, ModSource::velocity, destinationOf ("osc_a_pos"), -0.25f);

    ModRoutes routes;
    gatherModRoutes (params, routes);

    ASSERT_EQ (routes.count, 2);
    EXPECT_EQ (routes.routes[0].source, (int) ModSource::lfo4);
    EXPECT_EQ (routes.routes[0].param, findParam ("flt_cutoff"));
    EXPECT_EQ (routes.routes[0].amount, 0.5f);
    EXPECT_EQ (routes.routes[1].param, findParam ("osc_a_pos"));
    EXPECT_EQ (routes.sources, (1u << (int) ModSource::lfo4) | (1u << (int) ModSource::velocity));
}

TEST (ModMatrix, EffectiveValueIsThePlainValueExactlyWithoutOffset)
{
    const int cutoff = findParam ("flt_cutoff");
    const auto& spec = paramSpecs()[(size_t) cutoff];

    // A value the normalised round trip would not reproduce bit for bit.
    const float plain = 1234.567f;
    EXPECT_EQ (effectiveValue (cutoff, plain, spec.toNormalised (plain), 0.0f), plain);
    // 0.5 + 0.25 gives 0.75 normalised; with an offset, the plain argument no longer decides the
    // result.
    EXPECT_FLOAT_EQ (effectiveValue (cutoff, plain, 0.5f, 0.25f), spec.fromNormalised (0.75f));
    EXPECT_EQ (effectiveValue (cutoff, plain, 0.5f, -2.0f), spec.min);
}

} // namespace
