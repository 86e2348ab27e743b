/*
 * Pins the random source to exact values, from the raw engine outputs up to unit numbers, ranges,
 * integers and picks. Several tests read the next raw output at the end, which shows how many
 * outputs the calls consumed. That count matters as much as the value, because it decides what
 * later draws return.
 */
#include "generator/Rand.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using tvl::gen::Rand;

TEST (Rand, EngineMatchesThePublishedMersenneTwister)
{
    Rand r5489 (5489);
    for (const std::uint32_t expected : { 3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u })
        EXPECT_EQ (r5489.next(), expected);

    Rand check (5489);
    for (int i = 1; i < 10000; ++i)
        check.next();
    // The loop above makes 9999 draws, so this is output 10000.
    EXPECT_EQ (check.next(), 4123659995u);

    Rand r1 (1);
    for (const std::uint32_t expected : { 1791095845u, 4282876139u, 3093770124u })
        EXPECT_EQ (r1.next(), expected);
}

TEST (Rand, UniTakesTheFirstOutputAsTheLowWord)
{
    Rand a (5489);
    // The second output is the high word and sets the leading digits: 581869302 / 2^32 is about
    // 0.1355. With the words swapped the result would be near 0.8147.
    EXPECT_EQ (a.uni(), 0x1.1574f7b6848dep-3);
    EXPECT_EQ (0x1.1574f7b6848dep-3, 0.1354770042967805);
    EXPECT_EQ (a.next(), 3890346734u);   // exactly two outputs consumed

    Rand b (1);
    EXPECT_EQ (b.uni(), 0.9971848082302656);
}

TEST (Rand, UniReachesOneOnlyWhenTheSumRoundsUp)
{
    // Just below 2^64 doubles lie 2048 apart. The sum 2^64 - 1024 is a tie and rounds up to 2^64,
    // while one less rounds down to 2^64 - 2048.
    EXPECT_EQ (Rand::toUnit (0xFFFFFC00u, 0xFFFFFFFFu), 1.0);
    EXPECT_EQ (Rand::toUnit (0xFFFFFBFFu, 0xFFFFFFFFu), 0.9999999999999999);
    EXPECT_EQ (Rand::toUnit (0, 0), 0.0);
    EXPECT_EQ (Rand::toUnit (1, 0), 0x1p-64);
}

TEST (Rand, RangeScalesTheFirstUni)
{
    Rand r (5489);
    // 500 + 0.135477 * 700 gives 594.8339.
    EXPECT_EQ (r.range (500, 1200), 594.8339030077464);
}

TEST (Rand, IntegerRejectsMaskedOutputsOutsideTheRange)
{
    // Seed 5489: after one uni, the third output's low four bits are 14 and are rejected; the fourth gives 9.
    Rand a (5489);
    a.uni();
    EXPECT_EQ (a.integer (0, 13), 9);
    EXPECT_EQ (a.next(), 545404204u);

    // Seed 1: the third output's low three bits are 4, so integer (1, 5) gives 5 at once.
    Rand b (1);
    b.uni();
    EXPECT_EQ (b.integer (1, 5), 5);
    EXPECT_EQ (b.next(), 4005303368u);
}

TEST (Rand, IntegerDrawsAndRejectsByTheMaskWidth)
{
    struct Case { std::int32_t lo, hi; std::uint32_t mask; };
    // The mask is the smallest 2^k - 1 that covers hi - lo. For 0..4 it is 7, so 5, 6 and 7 are
    // rejected; 0..7 rejects nothing.
    const Case cases[] { { 0, 7, 7 }, { 0, 4, 7 }, { 1, 5, 7 }, { -3, 3, 7 }, { 10, 11, 1 }, { 0, 13, 15 },
                         { -100, 155, 255 }, { 0, 256, 511 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.lo) + ".." + std::to_string (c.hi));
        Rand tested (42);
        Rand reference (42);
        const auto n = (std::uint32_t) (c.hi - c.lo + 1);

        for (int i = 0; i < 200; ++i)
        {
            auto x = reference.next() & c.mask;
            while (x >= n)
                x = reference.next() & c.mask;

            ASSERT_EQ (tested.integer (c.lo, c.hi), c.lo + (std::int32_t) x);
        }

        EXPECT_EQ (tested.next(), reference.next());
    }
}

TEST (Rand, IntegerOverTheWholeRangeWrapsOneOutput)
{
    Rand tested (7);
    Rand reference (7);
    // The range has 2^32 values, one more than the largest 32-bit number, so a single output is
    // offset by INT_MIN without rejection: output 0 gives INT_MIN.
    EXPECT_EQ (tested.integer (INT_MIN, INT_MAX), (std::int32_t) (0x80000000u + reference.next()));
}

TEST (Rand, SingleChoicesTakeNoDraw)
{
    Rand r (5489);
    EXPECT_EQ (r.integer (7, 7), 7);
    EXPECT_EQ (r.pick ({ 0.25 }), 0.25);
    EXPECT_EQ (r.pick (std::vector<std::string> { "only" }), "only");
    EXPECT_EQ (r.next(), 3499211612u);
}

TEST (Rand, PickIndexesLikeInteger)
{
    // Fourteen words give the index range 0 to 13, which meets the rejection described earlier for
    // this seed and ends at index 9, the word j.
    const std::vector<std::string> words { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n" };

    Rand picker (5489);
    Rand reference (5489);
    picker.uni();
    reference.uni();

    EXPECT_EQ (picker.pick (words), words[(size_t) reference.integer (0, 13)]);
    const char* const letters[] { "x", "y", "z" };
    EXPECT_STREQ (picker.pick ({ "x", "y", "z" }), letters[reference.integer (0, 2)]);
    EXPECT_EQ (picker.next(), reference.next());
}
