#include "OscTesting.h"

#include "engine/voice/WavetableOsc.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using osctesting::sinTurns;
using tvl::WarpMode;

constexpr float kRate = 48000.0f;

// Linear interpolation of a 2048-point sine errs by at most (2 pi / 2048)^2 / 8, about 1.2e-6;
// the float arithmetic of the read and the warps adds a few more float steps.
constexpr double kSineReadTolerance = 1.0e-5;

struct Slot
{
    WarpMode mode = WarpMode::none;
    float amount = 0.0f;
    float source = 0.0f;       // the source sample, when the mode takes one
    bool hasSource = true;
};

/*  One sample of a single copy standing at `phase` (base frequency 0, so it does not move and
    reads mip level 0) on the unit sine frame, at level 1 and centre: mono is the shaped read. */
float warpedRead (const tvl::Wavetable& table, double phase, Slot slot1, Slot slot2 = {})
{
    tvl::WavetableOsc osc;
    osc.phases[0] = phase;

    tvl::WavetableOsc::Settings s;
    s.table = &table;
    s.level = 1.0f;
    s.warp1 = slot1.mode;
    s.warp1Amount = slot1.amount;
    s.warp1Source = slot1.hasSource ? &slot1.source : nullptr;
    s.warp2 = slot2.mode;
    s.warp2Amount = slot2.amount;
    s.warp2Source = slot2.hasSource ? &slot2.source : nullptr;

    float left = 0.0f, right = 0.0f, mono = 0.0f;
    osc.render (s, 0.0f, kRate, &left, &right, &mono, 1);
    return mono;
}
}

TEST (Warp, EachModeWarpsTheSineFrameByItsFormula)
{
    const auto table = osctesting::sineTable();

    // expected: the sine at the warped phase worked out by hand, or the shaped sample.
    struct Case { const char* what; Slot slot; double phase; double expected; };
    const Case cases[] = {
        { "none", { WarpMode::none, 1.0f }, 0.1, sinTurns (0.1) },
        { "sync, q = 8", { WarpMode::sync, 1.0f }, 0.1, sinTurns (0.8) },
        { "sync, q = 4.5", { WarpMode::sync, 0.5f }, 0.3, sinTurns (0.35) },
        { "bend+, x = 3", { WarpMode::bend_plus, 0.5f }, 0.1, sinTurns (0.4 / 1.3) },
        { "bend-, x = -0.86", { WarpMode::bend_minus, 1.0f }, 0.5, sinTurns (0.07 / 0.57) },
        { "pwm, c = 0.02, below", { WarpMode::pwm, 1.0f }, 0.01, 1.0 },
        { "pwm, c = 0.02, above", { WarpMode::pwm, 1.0f }, 0.51, -1.0 },
        { "pwm, c = 0.26, below", { WarpMode::pwm, 0.5f }, 0.13, 1.0 },
        { "pwm, c = 0.26, above", { WarpMode::pwm, 0.5f }, 0.63, -1.0 },
        { "quantize, q = 2", { WarpMode::quantize, 1.0f }, 0.3, 0.0 },
        { "quantize, q = 4", { WarpMode::quantize, 0.9f }, 0.3, 1.0 },
        { "quantize, q = 4, upper", { WarpMode::quantize, 0.9f }, 0.8, -1.0 },
        { "mirror, full, first half", { WarpMode::mirror, 1.0f }, 0.1, sinTurns (0.2) },
        { "mirror, full, second half", { WarpMode::mirror, 1.0f }, 0.8, sinTurns (0.4) },
        { "mirror, half", { WarpMode::mirror, 0.5f }, 0.1, 0.5 * (sinTurns (0.1) + sinTurns (0.2)) },
        { "fold, full", { WarpMode::fold, 1.0f }, 0.1, -0.6768241131717638 },
        { "fold, half", { WarpMode::fold, 0.5f }, 0.1, -0.08980440003745839 },
        { "asym, negative", { WarpMode::asym, 1.0f }, 0.75, -0.1 },
        { "asym, positive", { WarpMode::asym, 1.0f }, 0.25, 1.0 },
        { "fm forward", { WarpMode::fm_b, 0.5f, 0.2f }, 0.1, sinTurns (0.3) },
        { "fm backward past 0", { WarpMode::fm_noise, 1.0f, -0.3f }, 0.2, sinTurns (0.6) },
        { "fm by a large source", { WarpMode::fm_a, 1.0f, 3.35f }, 0.1, sinTurns (0.8) },
        { "am, silent source", { WarpMode::am_sub, 1.0f, 0.0f }, 0.25, 0.5 },
        { "am, full source", { WarpMode::am_c, 0.5f, 1.0f }, 0.25, 1.0 },
        { "rm, inverting source", { WarpMode::rm_a, 1.0f, -1.0f }, 0.25, -1.0 },
        { "rm, half", { WarpMode::rm_sub, 0.5f, 0.0f }, 0.25, 0.5 },
        { "zero amount does nothing", { WarpMode::sync, 0.0f }, 0.1, sinTurns (0.1) },
        { "negative amount does nothing", { WarpMode::fold, -0.5f }, 0.1, sinTurns (0.1) },
        { "fm without a source does nothing", { WarpMode::fm_a, 1.0f, 0.5f, false }, 0.1, sinTurns (0.1) },
        { "rm without a source does nothing", { WarpMode::rm_c, 1.0f, 0.5f, false }, 0.25, 1.0 },
        { "a mode beyond the list does nothing", { static_cast<WarpMode> (22), 1.0f }, 0.1, sinTurns (0.1) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (warpedRead (*table, c.phase, c.slot), c.expected, kSineReadTolerance);
    }
}

TEST (Warp, SlotOneActsBeforeSlotTwo)
{
    const auto table = osctesting::sineTable();
    const Slot sync { WarpMode::sync, 1.0f };                // v -> frac (8 v)
    const Slot quantize { WarpMode::quantize, 0.9f };        // v -> floor (4 v) / 4
    const Slot fold { WarpMode::fold, 1.0f };
    const Slot halfAm { WarpMode::am_a, 1.0f, 0.0f };        // times 0.5

    // 0.3 -> sync 0.4 -> quantize 0.25; the other way, 0.3 -> 0.25 -> sync 0.
    EXPECT_NEAR (warpedRead (*table, 0.3, sync, quantize), 1.0, kSineReadTolerance);
    EXPECT_NEAR (warpedRead (*table, 0.3, quantize, sync), 0.0, kSineReadTolerance);

    // The read of 1 at phase 0.25: folded sin (3 pi) = 0 then halved, or halved then folded, sin (1.5 pi).
    EXPECT_NEAR (warpedRead (*table, 0.25, fold, halfAm), 0.0, kSineReadTolerance);
    EXPECT_NEAR (warpedRead (*table, 0.25, halfAm, fold), -1.0, kSineReadTolerance);

    // Phase warps act before the read whichever slot holds them: slot 1 shapes, slot 2 syncs.
    EXPECT_NEAR (warpedRead (*table, 0.1, { WarpMode::asym, 1.0f }, sync), -0.1 * 0.9510565162951536, kSineReadTolerance);
}

TEST (Warp, ALaterMirrorSlotReplacesTheWeight)
{
    const auto table = osctesting::sineTable();
    const double forward = sinTurns (0.1), mirrored = sinTurns (0.2);
    const auto blend = [&] (double w) { return forward + (mirrored - forward) * w; };

    EXPECT_NEAR (warpedRead (*table, 0.1, { WarpMode::mirror, 1.0f }, { WarpMode::mirror, 0.25f }), blend (0.25), kSineReadTolerance);
    EXPECT_NEAR (warpedRead (*table, 0.1, { WarpMode::mirror, 0.25f }, { WarpMode::mirror, 1.0f }), blend (1.0), kSineReadTolerance);
    EXPECT_NEAR (warpedRead (*table, 0.1, { WarpMode::mirror, 0.25f }, { WarpMode::mirror, 0.0f }), blend (0.25), kSineReadTolerance);
}

TEST (Warp, MipFactorsWidenByTheirFormulas)
{
    struct Case { WarpMode mode; double amount, factor; };
    const Case cases[] = {
        { WarpMode::none, 1.0, 1.0 },
        { WarpMode::sync, 1.0, 8.0 },
        { WarpMode::sync, 0.5, 4.5 },
        { WarpMode::bend_plus, 1.0, 5.0 },
        { WarpMode::bend_minus, 1.0, 4.0 },
        { WarpMode::pwm, 1.0, 25.0 },
        { WarpMode::pwm, 0.5, 1.0 / 0.52 },
        { WarpMode::mirror, 0.5, 1.5 },
        { WarpMode::quantize, 1.0, 1.0 },
        { WarpMode::fold, 1.0, 1.0 },
        { WarpMode::asym, 1.0, 1.0 },
        { WarpMode::fm_a, 0.5, 4.0 },
        { WarpMode::fm_b, 1.0, 7.0 },
        { WarpMode::fm_c, 0.5, 4.0 },
        { WarpMode::fm_sub, 0.5, 4.0 },
        { WarpMode::fm_noise, 0.5, 4.0 },
        { WarpMode::am_a, 1.0, 1.0 },
        { WarpMode::am_sub, 1.0, 1.0 },
        { WarpMode::rm_b, 1.0, 1.0 },
        { WarpMode::rm_sub, 1.0, 1.0 },
        { WarpMode::sync, 0.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << (int) c.mode << " amount " << c.amount);
        EXPECT_NEAR (tvl::warpMipFactor (c.mode, c.amount), c.factor, 1.0e-12);
    }
}

TEST (Warp, SyncAtFullAmountReadsTheTableEightTimesPerCycle)
{
    const auto table = osctesting::sineTable();
    tvl::WavetableOsc osc;
    tvl::WavetableOsc::Settings s;
    s.table = table.get();
    s.warp1 = WarpMode::sync;
    s.warp1Amount = 1.0f;

    // 48 Hz at 48 kHz: one cycle is 1000 samples (rendered one sample more, to see its end).
    std::vector<float> left (1001), right (1001), mono (1001);
    osc.render (s, 48.0f, kRate, left.data(), right.data(), mono.data(), 1001);

    int rises = 0;
    for (size_t j = 1; j < mono.size(); ++j)
        rises += mono[j - 1] < 0.0f && mono[j] >= 0.0f ? 1 : 0;

    EXPECT_EQ (rises, 8);
}

TEST (Warp, MirrorAtFullAmountPlaysForwardThenBackwardAtDoubleSpeed)
{
    const auto table = osctesting::sineTable();
    tvl::WavetableOsc osc;
    tvl::WavetableOsc::Settings s;
    s.table = table.get();
    s.warp1 = WarpMode::mirror;
    s.warp1Amount = 1.0f;

    std::vector<float> left (1000), right (1000), mono (1000);
    osc.render (s, 48.0f, kRate, left.data(), right.data(), mono.data(), 1000);

    for (int j = 0; j < 500; ++j)
    {
        SCOPED_TRACE (j);
        // The first half holds a whole sine cycle, the second half the same cycle reversed.
        ASSERT_NEAR (mono[(size_t) j], sinTurns (2.0 * j / 1000.0), kSineReadTolerance);
        ASSERT_NEAR (mono[(size_t) (999 - j)], mono[(size_t) (j + 1)], kSineReadTolerance);
    }
}
