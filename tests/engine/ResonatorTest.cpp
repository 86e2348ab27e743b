#include "engine/fx/Resonator.h"

#include "FxModuleTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace fxtest;
using tvl::FxField;
using tvl::Resonator;

struct ResSettings
{
    float octave = 1.0f, decay = 0.7f, bright = 0.6f, spread = 0.0f, mix = 1.0f;
};

// A prepared resonator fed in effect blocks with a held-note stack that the test can change.
class ResonatorRun
{
public:
    explicit ResonatorRun (const ResSettings& s, float sampleRate = 48000.0f)
        : values (fxValues ({ { FxField::res_octave, s.octave }, { FxField::res_decay, s.decay },
                              { FxField::res_bright, s.bright }, { FxField::res_spread, s.spread },
                              { FxField::res_mix, s.mix } }))
    {
        resonator.prepare (sampleRate);
        resonator.reset();
        ctx.fxValues = values.data();
        ctx.sampleRate = sampleRate;
    }

    /** Runs the signal in 64-sample calls with these notes held, newest first. */
    Stereo process (const Stereo& in, std::vector<int> newNotes)
    {
        notes = std::move (newNotes);
        ctx.notes = notes.data();
        ctx.noteCount = (int) notes.size();
        return runBlocks (resonator, in, ctx);
    }

    const Resonator& get() const { return resonator; }

private:
    FxValues values;
    std::vector<int> notes;
    tvl::FxContext ctx;
    Resonator resonator;
};

Stereo silence (size_t length)
{
    return { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.0f) };
}

// The lag in 0.6..1.5 periods where the signal best matches itself, refined by a parabola
// through the neighbouring lags.
double ringPeriod (const std::vector<float>& y, size_t from, size_t to, double expected)
{
    const auto correlation = [&] (size_t lag)
    {
        double sum = 0.0;
        for (size_t i = from; i + lag < to; ++i)
            sum += (double) y[i] * y[i + lag];
        return sum;
    };

    size_t best = 0;
    double bestValue = -1.0e30;

    for (auto lag = (size_t) (0.6 * expected); lag <= (size_t) (1.5 * expected); ++lag)
        if (const double c = correlation (lag); c > bestValue)
        {
            best = lag;
            bestValue = c;
        }

    const double before = correlation (best - 1), after = correlation (best + 1);
    return (double) best + 0.5 * (before - after) / (before - 2.0 * bestValue + after);
}
} // namespace

TEST (Resonator, NeverTunedStringsAreSilent)
{
    const auto in = noise (4800, 14);
    ResonatorRun run ({ 1.0f, 1.0f, 1.0f, 0.0f, 0.7f });
    const auto out = run.process (in, {});

    for (size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_EQ (out.left[i], in.left[i] + (0.0f - in.left[i]) * 0.7f);
        ASSERT_EQ (out.right[i], in.right[i] + (0.0f - in.right[i]) * 0.7f);
    }

    for (int k = 0; k < Resonator::numStrings; ++k)
        EXPECT_EQ (run.get().getPeriod (0, k), 0.0f);
}

TEST (Resonator, FirstTuningJumpsToTheHeldNotes)
{
    const double longest = 4798.0;   // the 4804-sample line less 6 at 48 kHz

    struct Case
    {
        const char* what;
        std::vector<int> notes;
        float octave, spread, sampleRate;
        std::array<double, 4> leftPeriods;
        double rightRatio;
    };

    const double a = 48000.0 / 440.0;
    const Case cases[] = {
        { "A4 at unison", { 69 }, 1.0f, 0.0f, 48000.0f, { a, a, a, a }, 1.0 },
        { "A4 at 44.1 kHz", { 69 }, 1.0f, 0.0f, 44100.0f, { 44100.0 / 440.0, 44100.0 / 440.0, 44100.0 / 440.0, 44100.0 / 440.0 }, 1.0 },
        { "spread 1 is 15 cents sharp on the right", { 69 }, 1.0f, 1.0f, 48000.0f, { a, a, a, a }, 1.0 / 1.0087028 },
        { "octave up", { 69 }, 2.0f, 0.0f, 48000.0f, { a / 2, a / 2, a / 2, a / 2 }, 1.0 },
        { "two notes alternate", { 69, 57 }, 1.0f, 0.0f, 48000.0f, { a, 2 * a, a, 2 * a }, 1.0 },
        { "three notes, the newest again last", { 69, 81, 57 }, 1.0f, 0.0f, 48000.0f, { a, a / 2, 2 * a, a }, 1.0 },
        { "five notes: the four newest", { 69, 81, 57, 45, 33 }, 1.0f, 0.0f, 48000.0f, { a, a / 2, 2 * a, 4 * a }, 1.0 },
        { "A0 an octave down: 13.75 Hz", { 21 }, 0.0f, 0.0f, 48000.0f, { 3490.909, 3490.909, 3490.909, 3490.909 }, 1.0 },
        { "below 10 Hz is limited to the line", { 12 }, 0.0f, 0.0f, 48000.0f, { longest, longest, longest, longest }, 1.0 },
        { "above half the rate is raised to 2", { 127 }, 2.0f, 0.0f, 48000.0f, { 2.0, 2.0, 2.0, 2.0 }, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResonatorRun run ({ c.octave, 0.7f, 0.6f, c.spread, 1.0f }, c.sampleRate);
        run.process (silence (1), c.notes);

        for (int k = 0; k < Resonator::numStrings; ++k)
        {
            SCOPED_TRACE (k);
            const double left = c.leftPeriods[(size_t) k];
            // Float exp2 and division: a few parts in 10^7.
            EXPECT_NEAR (run.get().getPeriod (0, k), left, left * 1.0e-6);

            // Limited periods stay limited on the right.
            const double right = std::clamp (left * c.rightRatio, 2.0, longest);
            EXPECT_NEAR (run.get().getPeriod (1, k), right, right * 1.0e-6);
        }
    }
}

TEST (Resonator, RetuningGlidesAQuarterOfTheWayPerCall)
{
    ResonatorRun run ({});
    run.process (silence (64), { 69 });

    const double from = 48000.0 / 440.0, to = 48000.0 / 880.0;
    double expected = from;

    for (int call = 1; call <= 8; ++call)
    {
        SCOPED_TRACE (call);
        run.process (silence (64), { 81 });
        expected = to + (expected - to) * 0.75;
        // Float rounding accumulated over the calls.
        EXPECT_NEAR (run.get().getPeriod (0, 0), expected, 1.0e-4);
        EXPECT_NEAR (run.get().getPeriod (1, 3), expected, 1.0e-4);
    }

    // Releasing every note keeps the last tuning.
    const float held = run.get().getPeriod (0, 2);
    run.process (silence (640), {});
    EXPECT_EQ (run.get().getPeriod (0, 2), held);
}

TEST (Resonator, RingsAtTheHeldPitch)
{
    struct Case { float octave; double hz; };
    const Case cases[] = { { 0.0f, 220.0 }, { 1.0f, 440.0 }, { 2.0f, 880.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        // A short noise burst, then a second of ringing on the longest, brightest setting.
        auto in = noise (72000, 15, 0.5f);
        std::fill (in.left.begin() + 64, in.left.end(), 0.0f);
        std::fill (in.right.begin() + 64, in.right.end(), 0.0f);

        ResonatorRun run ({ c.octave, 1.0f, 1.0f, 0.0f, 1.0f });
        const auto out = run.process (in, { 69 });

        for (const auto* channel : { &out.left, &out.right })
        {
            const double period = ringPeriod (*channel, 4800, 52800, 48000.0 / c.hz);
            // The loop low-pass adds 0.01 samples to the period (0.04 Hz at 440 Hz); the
            // interpolated peak is good to a few hundredths of a sample.
            EXPECT_NEAR (48000.0 / period, c.hz, c.hz * 3.0e-4);
        }
    }
}

TEST (Resonator, HeardStringsFollowTheNoteCount)
{
    // Three notes tune the strings to 69, 64, 60 and 69 again; while they are held the wet signal
    // is the mean of the first three strings, once released the mean of all four. String 3 rings
    // exactly as string 0 does alone under a single held 69, so 4 released - 3 held = that string.
    const ResSettings settings { 1.0f, 0.9f, 0.7f, 0.5f, 1.0f };
    const auto in = noise (9600, 16, 0.5f);
    const auto firstHalf = Stereo { { in.left.begin(), in.left.begin() + 4800 }, { in.right.begin(), in.right.begin() + 4800 } };
    const auto secondHalf = Stereo { { in.left.begin() + 4800, in.left.end() }, { in.right.begin() + 4800, in.right.end() } };

    ResonatorRun held (settings), released (settings), single (settings);
    held.process (firstHalf, { 69, 64, 60 });
    released.process (firstHalf, { 69, 64, 60 });
    single.process (firstHalf, { 69 });

    const auto heldOut = held.process (secondHalf, { 69, 64, 60 });
    const auto releasedOut = released.process (secondHalf, {});
    const auto singleOut = single.process (secondHalf, { 69 });

    for (size_t i = 0; i < secondHalf.left.size(); ++i)
    {
        // Float rounding of the three- and four-string means.
        ASSERT_NEAR (4.0 * releasedOut.left[i] - 3.0 * heldOut.left[i], singleOut.left[i], 1.0e-5) << "at " << i;
        ASSERT_NEAR (4.0 * releasedOut.right[i] - 3.0 * heldOut.right[i], singleOut.right[i], 1.0e-5) << "at " << i;
    }

    EXPECT_GT (peak (singleOut.left), 0.01) << "the strings must be ringing";
}

TEST (Resonator, MaximumDecayStaysWithinTheInputRange)
{
    // A minute of full-scale noise at 8 kHz (short to run), strings from the line's limit to its
    // shortest period.
    ResonatorRun run ({ 2.0f, 1.0f, 1.0f, 1.0f, 1.0f }, 8000.0f);
    const auto out = run.process (noise (480000, 17), { 127, 9, 69, 45 });

    // Every line holds tanh values and the wet signal is a mean of taps.
    EXPECT_LE (peak (out.left), 1.0);
    EXPECT_LE (peak (out.right), 1.0);
}

TEST (Resonator, MixZeroReturnsTheInput)
{
    const auto in = noise (9600, 18);
    ResonatorRun run ({ 1.0f, 1.0f, 1.0f, 1.0f, 0.0f });
    EXPECT_EQ (run.process (in, { 60, 64, 67 }), in);
}

TEST (Resonator, SameCallsGiveTheSameAudio)
{
    const auto in = noise (9600, 19);
    ResonatorRun first ({}), second ({});
    EXPECT_EQ (first.process (in, { 50, 62 }), second.process (in, { 50, 62 }));
}
