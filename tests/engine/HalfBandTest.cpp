#include "engine/dsp/Halfband.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace
{
// Amplitude of the component at `cycles` per sample in x[from..], by correlation.
double amplitudeAt (const std::vector<float>& x, size_t from, double cycles)
{
    double s = 0.0, c = 0.0;

    for (size_t i = from; i < x.size(); ++i)
    {
        s += x[i] * std::sin (2.0 * std::numbers::pi * cycles * (double) i);
        c += x[i] * std::cos (2.0 * std::numbers::pi * cycles * (double) i);
    }

    return 2.0 / (double) (x.size() - from) * std::hypot (s, c);
}
} // namespace

TEST (HalfBand, TapsAreANormalisedSymmetricHalfBand)
{
    const tvl::Halfband filter;
    const auto& taps = filter.getCoefficients();

    float sum = 0.0f;
    for (float t : taps)
        sum += t;

    EXPECT_NEAR (sum, 1.0f, 1.0e-6f);   // float rounding of 47 additions
    EXPECT_EQ (std::max_element (taps.begin(), taps.end()) - taps.begin(), 23);

    for (int i = 0; i < tvl::kHalfbandTaps; ++i)
    {
        SCOPED_TRACE (i);
        // Mirrored taps come from separately rounded cosines and sines.
        EXPECT_NEAR (taps[(size_t) i], taps[(size_t) (46 - i)], 1.0e-7f);

        // Ends of the window and even offsets from the centre are zero up to float rounding.
        if (i == 0 || i == 46 || (i != 23 && (i - 23) % 2 == 0))
        {
            EXPECT_NEAR (taps[(size_t) i], 0.0f, 1.0e-7f);
        }
    }
}

TEST (HalfBand, UpThenDownPassesConstantsAndLowTonesDelayedBy22AndAHalfSamples)
{
    tvl::Halfband up, down;
    std::vector<float> constant;

    for (int i = 0; i < 200; ++i)
    {
        const auto pair = up.upsample (1.0f);
        constant.push_back (down.downsample (pair.first, pair.second));
    }

    for (size_t i = 47; i < constant.size(); ++i)
        EXPECT_NEAR (constant[i], 1.0f, 1.0e-6f) << i;   // rounding of the 47-tap sums (measured 1.8e-7)

    // A tone well inside the pass band keeps its level and comes out 22.5 input samples late.
    tvl::Halfband toneUp, toneDown;
    const double cycles = 1000.0 / 48000.0;
    double worst = 0.0;

    for (int i = 0; i < 4800; ++i)
    {
        const auto pair = toneUp.upsample ((float) std::sin (2.0 * std::numbers::pi * cycles * i));
        const float y = toneDown.downsample (pair.first, pair.second);

        if (i >= 100)
            worst = std::max (worst, std::abs (y - std::sin (2.0 * std::numbers::pi * cycles * (i - 22.5))));
    }

    EXPECT_LT (worst, 1.0e-5);   // pass-band ripple at 1 kHz and float rounding (measured 2.4e-6)
}

TEST (HalfBand, ImagesAndAliasesAreStronglyAttenuated)
{
    // Zero-stuffing a 3 kHz tone at 48 kHz leaves an image at 45 kHz of the 96 kHz stream.
    tvl::Halfband up;
    std::vector<float> upsampled;

    for (int i = 0; i < 48000; ++i)
    {
        const auto pair = up.upsample ((float) std::sin (2.0 * std::numbers::pi * 3000.0 / 48000.0 * i));
        upsampled.push_back (pair.first);
        upsampled.push_back (pair.second);
    }

    const double wanted = amplitudeAt (upsampled, 960, 3000.0 / 96000.0);
    const double image = amplitudeAt (upsampled, 960, 45000.0 / 96000.0);
    EXPECT_NEAR (wanted, 1.0, 1.0e-4);
    // The Blackman design rejects both by about 100 dB there.
    EXPECT_LT (20.0 * std::log10 (image / wanted), -90.0);

    // Downsampling a 40 kHz tone of the 96 kHz stream would alias to 8 kHz.
    tvl::Halfband down;
    std::vector<float> downsampled;

    for (int i = 0; i < 48000; ++i)
    {
        const double t = 2.0 * std::numbers::pi * 40000.0 / 96000.0;
        downsampled.push_back (down.downsample ((float) std::sin (t * 2 * i), (float) std::sin (t * (2 * i + 1))));
    }

    EXPECT_LT (20.0 * std::log10 (amplitudeAt (downsampled, 480, 8000.0 / 48000.0)), -90.0);
}

TEST (HalfBand, BlocksGiveTheBitsOfOneSampleAtATime)
{
    // Blocks of every length from 1 to past the largest pass, so a block spans several passes
    // and the history is handed from pass to pass and block to block.
    std::mt19937 rng (4);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    tvl::Halfband upBlocks, upSamples, downBlocks, downSamples;
    int checked = 0;

    for (int n = 1; n <= tvl::Halfband::maxBlock + 9; n += 4)
    {
        SCOPED_TRACE (n);
        std::vector<float> in ((size_t) n), up ((size_t) (2 * n)), down ((size_t) n);

        for (auto& x : in)
            x = value (rng);

        upBlocks.upsampleBlock (in.data(), up.data(), n);
        downBlocks.downsampleBlock (up.data(), down.data(), n);

        for (int i = 0; i < n; ++i)
        {
            const auto pair = upSamples.upsample (in[(size_t) i]);
            EXPECT_EQ (up[(size_t) (2 * i)], pair.first);
            EXPECT_EQ (up[(size_t) (2 * i + 1)], pair.second);
            EXPECT_EQ (down[(size_t) i], downSamples.downsample (pair.first, pair.second));
            ++checked;
        }
    }

    EXPECT_GT (checked, 2 * tvl::kHalfbandTaps);   // well past the filled history
}
