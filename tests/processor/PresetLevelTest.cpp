#include "ProcessorFixture.h"

#include "processor/level/LevelCheck.h"
#include "processor/library/PresetLibrary.h"

#include <cmath>
#include <map>
#include <set>
#include <thread>

namespace
{
    /** A bright pluck that peaks in its first milliseconds, where the master gain would still be
        gliding if the measurement prepared the engine before setting the values. */
    juce::var pluckParams (double masterDb)
    {
        auto* params = new juce::DynamicObject();
        params->setProperty ("osc_a_table", "basic");
        params->setProperty ("env1_attack", 0.0);
        params->setProperty ("env1_decay", 0.15);
        params->setProperty ("env1_sustain", 0.0);
        params->setProperty ("env1_release", 0.05);
        params->setProperty ("flt_on", 0);
        params->setProperty ("master", masterDb);
        return juce::var (params);
    }

    PresetLevel levelOf (float loudnessDb, float phrasePeakDb, float triadPeakDb, float masterDb)
    {
        return { { loudnessDb, phrasePeakDb }, { -120.0f, triadPeakDb }, masterDb };
    }
}

TEST (PresetLevel, MeasuredLevelMovesDecibelForDecibelWithTheMaster)
{
    // Both masters lie far from the engine's default -6 dB, so a glide from it would lift the quiet
    // opening and sink the loud one.
    const auto quiet = measurePresetLevel (pluckParams (-24.0), "Pluck");
    const auto loud = measurePresetLevel (pluckParams (6.0), "Pluck");

    EXPECT_EQ (quiet.masterDb, -24.0f);
    EXPECT_EQ (loud.masterDb, 6.0f);
    // The gain is a single float product after the rack; 0.01 dB is float rounding of the dB sums.
    EXPECT_NEAR (loud.phrase.peakDb - quiet.phrase.peakDb, 30.0f, 0.01f);
    EXPECT_NEAR (loud.phrase.loudnessDb - quiet.phrase.loudnessDb, 30.0f, 0.01f);
    EXPECT_NEAR (loud.triad.peakDb - quiet.triad.peakDb, 30.0f, 0.01f);
    // Three voices of one attack stack up: the triad peaks above the single notes of the phrase.
    EXPECT_GT (loud.triad.peakDb, loud.phrase.peakDb + 3.0f);
}

TEST (PresetLevel, CorrectionTakesTheTightestOfLoudnessPhrasePeakAndTriadPeak)
{
    struct Case { const char* category; PresetLevel level; float expectCorrectionDb, expectMasterDb; };
    const Case cases[]
    {
        { "Lead",  levelOf (-20.0f, -10.0f, -8.0f, -6.0f),    3.0f,  -3.0f },   // loudness binds
        { "FX",    levelOf (-20.0f, -10.0f, -8.0f, -6.0f),    1.0f,  -5.0f },   // FX target -19 dB
        { "Pad",   levelOf (-20.0f, -10.0f, -8.0f, -6.0f),    2.0f,  -4.0f },   // Pad target -18 dB
        { "pad",   levelOf (-20.0f, -10.0f, -8.0f, -6.0f),    3.0f,  -3.0f },   // matched exactly
        { "Lead",  levelOf (-20.0f,  -2.0f, -8.0f, -6.0f),    1.0f,  -5.0f },   // phrase peak binds
        { "Pluck", levelOf (-20.0f, -10.0f,  2.5f, -6.0f),   -3.5f,  -9.5f },   // triad peak binds
        { "Bass",  levelOf (-120.0f, -120.0f, -120.0f, -6.0f), 103.0f, 6.0f },  // silence: master to the top
        { "Bass",  levelOf (10.0f,  12.0f,  12.0f, -20.0f),  -27.0f, -24.0f },  // clamped at the bottom
        { "Keys",  levelOf (-40.0f,  0.0f, -30.0f, -6.0f),    -1.0f,  -7.0f },  // a 0 dB peak however quiet
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + " " + juce::String (c.expectCorrectionDb));
        EXPECT_FLOAT_EQ (levelCorrectionDb (c.level, c.category), c.expectCorrectionDb);
        EXPECT_FLOAT_EQ (levelledMasterDb (c.level, c.category), c.expectMasterDb);
    }
}

TEST (PresetLevel, FitAllowsQuietSoundsOnlyWhenAPeakHoldsThemBack)
{
    struct Case { PresetLevel level; LevelFit expect; };
    const Case cases[]
    {
        { levelOf (-17.4f, -6.0f, -5.0f, 0.0f), LevelFit::onTarget },
        { levelOf (-16.6f, -6.0f, -5.0f, 0.0f), LevelFit::onTarget },
        { levelOf (-21.0f, -6.0f, -1.3f, 0.0f), LevelFit::heldByPeak },
        { levelOf (-21.0f, -1.1f, -9.0f, 0.0f), LevelFit::heldByPeak },
        { levelOf (-21.0f, -6.0f, -5.0f, 6.0f), LevelFit::outOfRule },    // quiet with room to spare
        { levelOf (-15.0f, -6.0f, -5.0f, 0.0f), LevelFit::outOfRule },    // too loud
        { levelOf (-17.0f, -6.0f, -0.9f, 0.0f), LevelFit::outOfRule },    // on target but the chord clips
        { levelOf (-21.0f, -0.999999f, -9.0f, 0.0f), LevelFit::heldByPeak }, // on the ceiling but for rounding
        { levelOf (-21.0f, -0.98f, -9.0f, 0.0f), LevelFit::outOfRule },   // above it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level.phrase.loudnessDb);
        EXPECT_EQ (levelFitOf (c.level, "Lead", 0.5f), c.expect);
    }
}

TEST (PresetLevel, PhrasesRenderUntilOneSecondPastTheLastNoteEnd)
{
    // Pad: four notes held to 1.6 s; FX: one note of 3 s; Bass: the last note ends at 1.95 s.
    struct Case { const char* category; int expectSamples, expectWindows; };
    const Case cases[] { { "Pad", 124800, 52 }, { "FX", 192000, 80 }, { "Bass", 141600, 59 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.category);
        const int numSamples = passageLengthSamples (phraseFor (c.category));
        EXPECT_EQ (numSamples, c.expectSamples);
        EXPECT_EQ (numSamples / kLevelWindowSamples, c.expectWindows);
    }

    EXPECT_EQ (passageLengthSamples ({}), 48000);
}

TEST (PresetLevel, PassageMeasuresFullWindowsAndGatesTheQuietOnes)
{
    constexpr int window = 2400;
    // Two windows at 0.5, one 30 dB down (gated out), one at 0.25 (kept), and a partial window
    // holding a spike that must not count.
    std::vector<float> samples (4 * window + 100, 0.0f);
    const float amplitudes[] { 0.5f, 0.5f, 0.5f * std::pow (10.0f, -30.0f / 20.0f), 0.25f };

    for (int w = 0; w < 4; ++w)
        std::fill (samples.begin() + w * window, samples.begin() + (w + 1) * window, amplitudes[w]);

    samples[4 * window + 50] = 1.0f;

    const auto level = measurePassage (samples.data(), samples.data(), (int) samples.size());
    const double expectPower = (0.25 + 0.25 + 0.0625) / 3.0;

    // Windows are kept as float dB; 1e-4 dB is that rounding.
    EXPECT_NEAR (level.loudnessDb, 10.0 * std::log10 (expectPower + 1e-12), 1e-4);
    EXPECT_NEAR (level.peakDb, 20.0 * std::log10 (0.5), 1e-4);

    const auto tooShort = measurePassage (samples.data(), samples.data(), window - 1);
    EXPECT_EQ (tooShort.loudnessDb, -120.0f);
    EXPECT_EQ (tooShort.peakDb, -120.0f);

    const std::vector<float> silence (2 * window, 0.0f);
    EXPECT_EQ (measurePassage (silence.data(), silence.data(), 2 * window).peakDb, -120.0f);
}

/** A fixed sample of the factory set: six presets spread over each category of the sorted
    library, and the ones once found far off: the five left 12 dB under target by engine changes,
    the stab that played 6 dB hotter than measured and the bass whose chord clipped by 9 dB. */
class FactoryPresetLevels : public ProcessorFixture
{
protected:
    std::vector<const PresetEntry*> sample() const
    {
        constexpr int perCategory = 6;
        const std::set<juce::String> named { "Dubstep/Yoi Bass", "Hardstyle/Euphoric Lead", "Dubstep/Tearout Bass",
                                             "Industrial Techno/Rust Anthem", "Minimal/Midnight Zap",
                                             "Minimal/Dub Tone", "Jump Up/Talking Bass" };
        // Set by ear and kept out of the levelling.
        const juce::String byEar = "Dubstep/Deep Sub";
        std::map<juce::String, std::vector<const PresetEntry*>> byCategory;
        std::vector<const PresetEntry*> result;

        for (const auto& entry : processor->library.entries)
        {
            if (! entry.factory || PresetLibrary::keyFor (entry) == byEar)
                continue;

            if (named.count (PresetLibrary::keyFor (entry)) == 1)
                result.push_back (&entry);
            else
                byCategory[entry.category].push_back (&entry);
        }

        EXPECT_EQ (result.size(), named.size());
        EXPECT_EQ (byCategory.size(), 10u);

        for (const auto& [category, entries] : byCategory)
            for (int i = 0; i < perCategory; ++i)
                result.push_back (entries[(size_t) i * entries.size() / perCategory]);

        return result;
    }
};

TEST_F (FactoryPresetLevels, SampleOfEveryCategoryMeetsTheRuleMeasuredAndPlayed)
{
    const auto entries = sample();
    juce::StringArray texts;

    for (const auto* entry : entries)
        texts.add (entry->json);

    const auto checks = checkPresetLevels (texts, (int) std::max (2u, std::thread::hardware_concurrency()));

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& c = checks[i];
        SCOPED_TRACE (PresetLibrary::keyFor (*entries[i]) + ": " + juce::String (c.measured.phrase.loudnessDb, 2)
                      + " dB, peaks " + juce::String (c.measured.phrase.peakDb, 2) + "/"
                      + juce::String (c.measured.triad.peakDb, 2) + "; played peaks "
                      + juce::String (c.played.phrase.peakDb, 2) + "/" + juce::String (c.played.triad.peakDb, 2));
        ASSERT_EQ (c.category, entries[i]->category);
        // The set is levelled to 0.1 dB; 0.5 dB leaves room for small engine changes, not for a drift.
        // The processor plays at its own tempo and may peak higher than the measurement: levelling
        // holds the master under those peaks too, so they count as bounds.
        EXPECT_NE (levelFitOf (c.withWorstPeaks (c.measured), c.category, 0.5f), LevelFit::outOfRule);
        EXPECT_LE (c.played.phrase.peakDb, kLevelPeakCeilingDb);
        EXPECT_LE (c.played.triad.peakDb, kLevelPeakCeilingDb);
    }
}
