#include "engine/fx/Resonator.h"

#include "FxModuleTesting.h"

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/FastTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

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
/** The resonator one string at a time, straight from its definition, with eight separate
    lines; `exactTanh` saturates with std::tanh in place of the approximation the module uses. */
class ReferenceStrings
{
public:
    explicit ReferenceStrings (bool useExactTanh) : exactTanh (useExactTanh) {}

    void prepare (float newSampleRate)
    {
        sampleRate = newSampleRate;

        for (auto& channel : lines)
            for (auto& line : channel)
                line.setSize (tvl::delayLineLength (0.1f, sampleRate));
    }

    void process (float* left, float* right, int n, const tvl::FxContext& ctx)
    {
        const int heard = (ctx.noteCount >= 1 && ctx.noteCount <= 3) ? ctx.noteCount : 4;

        if (ctx.noteCount != 0)
            retune (ctx);

        const float g = 0.85f + 0.149f * ctx.value (FxField::res_decay);
        const float e = 0.15f + 0.84f * ctx.value (FxField::res_bright);
        const float mix = ctx.value (FxField::res_mix);
        float* const channels[2] = { left, right };

        for (int i = 0; i < n; ++i)
            for (size_t c = 0; c < 2; ++c)
            {
                const float x = channels[c][i];
                const float excitation = (1.0f - g) * 2.5f * x;
                float sum = 0.0f;

                for (size_t k = 0; k < 4; ++k)
                {
                    if (periods[c][k] <= 0.0f)
                        continue;

                    const float tap = lines[c][k].read (periods[c][k]);
                    damp[c][k] = damp[c][k] + (tap - damp[c][k]) * e;
                    const float loop = excitation + g * damp[c][k];
                    lines[c][k].push (exactTanh ? std::tanh (loop) : tvl::fastTanh (loop));

                    if ((int) k < heard)
                        sum += tap;
                }

                channels[c][i] = x + (sum / (float) heard - x) * mix;
            }
    }

private:
    void retune (const tvl::FxContext& ctx)
    {
        const float q = std::exp2 (ctx.value (FxField::res_spread) * 15.0f / 1200.0f);
        const float r = Resonator::octaves[(size_t) std::clamp ((int) ctx.value (FxField::res_octave), 0, 2)];
        const float longest = (float) (lines[0][0].getSize() - 6);
        const auto limit = [longest] (float t) { return t < 2.0f ? 2.0f : std::min (t, longest); };

        for (size_t k = 0; k < 4; ++k)
        {
            const float hz = 440.0f * std::exp2 ((float) (ctx.notes[k % (size_t) ctx.noteCount] - 69) / 12.0f) * r;
            const float targets[2] = { limit (sampleRate / hz), limit (sampleRate / (hz * q)) };

            for (size_t c = 0; c < 2; ++c)
            {
                const float base = periods[c][k] > 0.0f ? periods[c][k] : targets[c];
                periods[c][k] = base + (targets[c] - base) * 0.25f;
            }
        }
    }

    bool exactTanh;
    float sampleRate = 48000.0f;
    std::array<std::array<tvl::DelayLine, 4>, 2> lines;
    float damp[2][4] {}, periods[2][4] {};
};

/** One stretch of a test run: the rate it is prepared at, the notes held, its length. */
struct Stretch
{
    float sampleRate;
    std::vector<int> notes;
    size_t length;
};

/** The module and the definition (fast and exact tanh) run through the same stretches,
    preparing again wherever the rate changes; expects the fast definition's bits and returns
    the largest distance from the exact one. */
double runAgainstDefinition (const ResSettings& s, const std::vector<Stretch>& stretches)
{
    const auto values = fxValues ({ { FxField::res_octave, s.octave }, { FxField::res_decay, s.decay },
                                    { FxField::res_bright, s.bright }, { FxField::res_spread, s.spread },
                                    { FxField::res_mix, s.mix } });
    Resonator module;
    ReferenceStrings fast (false), exact (true);
    float rate = 0.0f;
    double worst = 0.0;
    unsigned seed = 30;

    for (const auto& stretch : stretches)
    {
        if (stretch.sampleRate != rate)
        {
            rate = stretch.sampleRate;
            module.prepare (rate);
            module.reset();
            fast.prepare (rate);
            exact.prepare (rate);
        }

        tvl::FxContext ctx;
        ctx.fxValues = values.data();
        ctx.sampleRate = rate;
        ctx.notes = stretch.notes.data();
        ctx.noteCount = (int) stretch.notes.size();

        const auto in = noise (stretch.length, seed++);
        auto out = in, expected = in, nearly = in;

        for (size_t b = 0; b < in.left.size(); b += tvl::kFxBlock)
        {
            const int n = (int) std::min<size_t> (tvl::kFxBlock, in.left.size() - b);
            module.process (out.left.data() + b, out.right.data() + b, n, ctx);
            fast.process (expected.left.data() + b, expected.right.data() + b, n, ctx);
            exact.process (nearly.left.data() + b, nearly.right.data() + b, n, ctx);
        }

        EXPECT_EQ (out, expected);

        for (size_t i = 0; i < in.left.size(); ++i)
            worst = std::max ({ worst, (double) std::abs (out.left[i] - nearly.left[i]), (double) std::abs (out.right[i] - nearly.right[i]) });
    }

    return worst;
}
} // namespace

TEST (Resonator, StringsSideBySideMatchTheDefinitionStringByString)
{
    // The module runs its eight strings as lanes and reads a block's taps before its pushes
    // where every period allows: it must give the bits of the plain definition, for periods
    // longer than a block, periods of a few samples (one sample per pass), no notes held (the
    // strings keep their tuning) and periods kept from a higher rate that wrap round the
    // shorter lines. Against std::tanh each loop sample differs by under 3e-7 relative; the
    // loops recirculate it, decaying, so the output stays within 1e-6 (measured 1.2e-7, one
    // float step at the output's level).
    struct Case { const char* name; ResSettings settings; std::vector<Stretch> stretches; };
    const Case cases[] = {
        { "chord", { 1.0f, 0.9f, 0.7f, 1.0f, 0.8f }, { { 48000.0f, { 60, 64, 67 }, 4800 }, { 48000.0f, {}, 2000 } } },
        { "very high", { 2.0f, 1.0f, 1.0f, 0.5f, 1.0f }, { { 48000.0f, { 120, 127, 100, 96, 60 }, 3000 } } },
        { "untuned, then tuned", { 0.0f, 0.5f, 0.3f, 0.0f, 0.6f }, { { 48000.0f, {}, 700 }, { 48000.0f, { 40 }, 3000 } } },
        { "rate drops", { 0.0f, 1.0f, 0.5f, 0.0f, 1.0f }, { { 48000.0f, { 21 }, 3000 }, { 8000.0f, {}, 3000 }, { 8000.0f, { 72 }, 1000 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_LT (runAgainstDefinition (c.settings, c.stretches), 1.0e-6);
    }
}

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
