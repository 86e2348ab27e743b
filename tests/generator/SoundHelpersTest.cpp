/*
 * Tests two pure helpers with worked numbers: the darkening of a filter cutoff, and the choice of
 * the tempo division closest to a rate in Hz. A final sweep ties the second helper to the
 * parameter table, since a division that lfo1_div does not offer could not be stored there.
 */
#include "generator/SoundHelpers.h"

#include "params/ParamSpec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tvl::gen;

TEST (SoundHelpers, DarkCutoffScalesByDarknessWithAFloorOf80)
{
    struct Case { double hz, darkness, expected; };
    // The factor is 2^(0.5 - 1.5 * darkness): about 1.414 at 0, exactly 1 at a third and 0.5 at 1.
    // So 159 Hz at darkness 1 gives 79.5, which the floor lifts to 80.
    const Case cases[] { { 500, 0, 707.1067811865476 }, { 500, 1, 250 }, { 1000, 0.5, 840.8964152537145 },
                         { 100, 1, 80 }, { 1000, 1.0 / 3.0, 1000 }, { 159, 1, 80 }, { 162, 1, 81 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.hz) + " Hz at darkness " + std::to_string (c.darkness));
        // The platform's exp2 owns the last bit, so allow a few ulps.
        EXPECT_DOUBLE_EQ (darkCutoff (c.hz, c.darkness), c.expected);
    }
}

TEST (SoundHelpers, NearestDivisionPicksTheClosestLengthOnALogScale)
{
    struct Case { double rateHz, bpm; const char* division; };
    // At 140 bpm a quarter note lasts 60/140 s, or 2.333 Hz; a dotted quarter divides that by 1.5
    // and an eighth triplet multiplies it by 3. Zero and negative rates give the longest division.
    const Case cases[] {
        { 2.3333333333333335, 140, "1_4" }, { 1.2, 140, "1_2" }, { 9.3, 140, "1_16" }, { 0, 140, "4bar" },
        { -3, 140, "4bar" }, { 0.3, 128, "2bar" }, { 100, 140, "1_32" }, { 2.3333333333333335 / 1.5, 140, "1_4d" },
        { 2.3333333333333335 / 0.75, 140, "1_8d" }, { 2.3333333333333335 * 3, 140, "1_8t" },
    };

    for (const auto& c : cases)
        EXPECT_STREQ (nearestDivision (c.rateHz, c.bpm), c.division) << c.rateHz << " Hz at " << c.bpm;
}

TEST (SoundHelpers, NearestDivisionReturnsLfoDivisionChoices)
{
    const auto& choices = tvl::paramSpecs()[(size_t) tvl::findParam ("lfo1_div")].choices;

    // Grows by 7 percent a step, so rates beyond both ends of the divisions are covered too.
    for (double rate = 0.005; rate < 50; rate *= 1.07)
    {
        const std::string division = nearestDivision (rate, 140);
        const auto isDivision = [&] (const tvl::Choice& c) { return c.id == division; };
        EXPECT_TRUE (std::any_of (choices.begin(), choices.end(), isDivision)) << division;
    }
}
