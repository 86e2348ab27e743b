#include "ParameterAccess.h"
#include "ProcessorFixture.h"
#include "StateTestHelpers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <thread>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 256;

    /** What the engine plays of one loaded document, as the tree holds it after the load. */
    struct Sound
    {
        juce::String json;
        std::array<float, tvl::kNumParams> values {};
        std::array<float, tvl::kNumLfos> lfoStarts {};   // entry 0 of each LFO table
        tvl::FxOrder order {};
        int oscAFrames = 0;                               // frames of the table oscillator A reads
    };

    /** Which of a and b the engine plays right now, whole: 0 or 1, or -1 for a mix. */
    int soundPlayed (const tvl::Engine& engine, const Sound& a, const Sound& b)
    {
        const auto matches = [&engine] (const Sound& s)
        {
            for (int i = 0; i < tvl::kNumParams; ++i)
                if (engine.param (i) != s.values[(size_t) i])
                    return false;

            for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
                if (engine.lfoTables[(size_t) lfo].current()[0] != s.lfoStarts[(size_t) lfo])
                    return false;

            return engine.effects.getOrder() == s.order && engine.tableFor (0)->frameCount == s.oscAFrames;
        };

        return matches (a) ? 0 : (matches (b) ? 1 : -1);
    }

    float largestStep (const juce::AudioBuffer<float>& buffer, float& previousLeft)
    {
        float largest = 0.0f;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = buffer.getSample (0, i);
            largest = std::max (largest, std::abs (x - previousLeft));
            previousLeft = x;
        }

        return largest;
    }
}

class WholeLoad : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        processor->setRateAndBufferSizeDetails (kRate, kBlock);
        processor->prepareToPlay (kRate, kBlock);
    }

    /** Loads json and notes what the tree and the processor's copies then hold. */
    Sound capture (const juce::String& json)
    {
        Sound s;
        s.json = json;
        EXPECT_TRUE (processor->loadStateJson (json));

        for (int i = 0; i < tvl::kNumParams; ++i)
            s.values[(size_t) i] = rawValueAt (*processor, i);

        for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
            s.lfoStarts[(size_t) lfo] = processor->lfoPoints[(size_t) lfo].front().y;

        std::copy (std::begin (processor->fxOrder), std::end (processor->fxOrder), s.order.begin());
        const int choice = (int) s.values[(size_t) tvl::findParam ("osc_a_table")];
        const auto& user = processor->userTables[0].frames;
        s.oscAFrames = choice == tvl::kUserTableChoice && ! user.empty() ? (int) user.size()
                                                                        : processor->engine.getBank().tables[(size_t) choice]->frameCount;
        return s;
    }

    /** Renders sound alone with two notes held and returns how its output moves once the notes
        have started: its largest sample step and its peak. */
    std::pair<float, float> steadyMotion (const Sound& sound, const Sound& other)
    {
        processor = std::make_unique<TonvaleProcessor>();
        processor->setRateAndBufferSizeDetails (kRate, kBlock);
        processor->prepareToPlay (kRate, kBlock);
        processor->loadStateJson (sound.json);

        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi = heldNotes();
        float previous = 0.0f, step = 0.0f, peak = 0.0f;

        for (int block = 0; block < 200; ++block)
        {
            processor->processBlock (buffer, midi);
            midi.clear();
            EXPECT_EQ (soundPlayed (processor->engine, sound, other), 0);

            // The notes' attack is left out: only the held sound's own motion counts.
            const float s = largestStep (buffer, previous);

            if (block >= 20)
            {
                step = std::max (step, s);
                peak = std::max (peak, buffer.getMagnitude (0, 0, kBlock));
            }
        }

        return { step, peak };
    }

    static juce::MidiBuffer heldNotes()
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100), 0);
        return midi;
    }
};

TEST_F (WholeLoad, EveryBlockPlaysOneWholeSoundAndSwitchesWithoutAJump)
{
    // "every value" differs from the default sound in each parameter, table, shape and the
    // effect order, so any mix shows; "smooth" plays two plain sines of different level and
    // octave, whose own steps are small, so a switch without a ramp would show as a jump.
    using Make = std::function<void (TonvaleProcessor&)>;
    struct Case { const char* name; Make makeA, makeB; };
    const Case cases[]
    {
        { "every value",
            [] (TonvaleProcessor& p) { p.setUserTable (0, stateTest::noiseTable ("Narrow", 1, 0.5f, 8)); },
            [] (TonvaleProcessor& p)
            {
                stateTest::makeEverythingNonDefault (p);
                p.setUserTable (0, stateTest::noiseTable ("Wide", 3, 0.5f, 9));
            } },
        { "smooth",
            [] (TonvaleProcessor&) {},
            [] (TonvaleProcessor& p)
            {
                for (const auto& [id, value] : { std::pair { "osc_a_level", 0.15f }, std::pair { "osc_a_oct", 1.0f } })
                {
                    auto* param = &parameterAt (p, tvl::findParam (id));
                    param->setValueNotifyingHost (param->convertTo0to1 (value));
                }
            } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<TonvaleProcessor>();
        c.makeA (*processor);
        const auto jsonA = processor->stateAsJson();
        c.makeB (*processor);
        const auto jsonB = processor->stateAsJson();

        const Sound a = capture (jsonA);
        const Sound b = capture (jsonB);

        const auto motionA = steadyMotion (a, b);
        const auto motionB = steadyMotion (b, a);

        // A ramp of kFadeSeconds moves a sample by at most peak / fade length beyond the signal's
        // own step; 1e-4 covers the filters settling on their new values under a ramp near zero.
        const float fadeSamples = (float) (SwitchFade::kFadeSeconds * kRate);
        const float allowedStep = std::max (motionA.first, motionB.first)
                                  + std::max (motionA.second, motionB.second) / fadeSamples + 1.0e-4f;

        processor = std::make_unique<TonvaleProcessor>();
        processor->setRateAndBufferSizeDetails (kRate, kBlock);
        processor->prepareToPlay (kRate, kBlock);
        processor->loadStateJson (a.json);

        std::atomic<bool> loading { true };
        int blocksOf[2] {}, mixedBlocks = 0, switches = 0;
        float largest = 0.0f;

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, kBlock);
            juce::MidiBuffer midi = heldNotes();
            float previous = 0.0f;
            int last = 0;

            // A few blocks after the last load let its sound be taken.
            for (int after = 0; after < 8; after += loading.load() ? 0 : 1)
            {
                processor->processBlock (buffer, midi);
                midi.clear();

                const int played = soundPlayed (processor->engine, a, b);
                const float step = largestStep (buffer, previous);

                if (played < 0)
                {
                    ++mixedBlocks;
                    continue;
                }

                ++blocksOf[played];
                switches += played != last ? 1 : 0;
                last = played;

                // The first blocks hold the notes' attack, which moves faster than the sound held.
                if (blocksOf[0] + blocksOf[1] > 20)
                    largest = std::max (largest, step);
            }
        });

        std::mt19937 rng (17);
        std::uniform_int_distribution<int> pauseMicroseconds (0, 3000);

        for (int load = 0; load < 60; ++load)
        {
            ASSERT_TRUE (processor->loadStateJson (load % 2 == 0 ? b.json : a.json));
            std::this_thread::sleep_for (std::chrono::microseconds (pauseMicroseconds (rng)));
        }

        loading = false;
        audio.join();

        EXPECT_EQ (mixedBlocks, 0);
        EXPECT_GT (switches, 10);
        EXPECT_GT (blocksOf[0], 0);
        EXPECT_EQ (soundPlayed (processor->engine, a, b), 0);   // the last load, a, is played
        EXPECT_LE (largest, allowedStep) << "steady steps " << motionA.first << ", " << motionB.first;
    }
}

TEST_F (WholeLoad, EngineTakesTheLastLoadWithTheEditsMadeAfterIt)
{
    const auto plain = processor->stateAsJson();
    stateTest::makeEverythingNonDefault (*processor);
    const auto rich = processor->stateAsJson();

    // Without audio running, the load waits; a later load replaces it, and edits made after it
    // must not be undone when the engine finally takes it.
    struct Case { const char* name; bool prepareAgain; };
    const Case cases[] { { "next block", false }, { "device restart", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (processor->loadStateJson (plain));
        ASSERT_TRUE (processor->loadStateJson (rich));

        const int order[tvl::kNumFxModules] { 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3 };
        processor->setFxOrder (order);
        processor->setLfoPoints (3, { { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } });
        processor->setUserTable (1, stateTest::noiseTable ("Late", 4, 0.5f, 5));

        if (c.prepareAgain)
        {
            processor->prepareToPlay (kRate, kBlock);
        }
        else
        {
            juce::AudioBuffer<float> buffer (2, kBlock);
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);
        }

        const auto& engine = processor->engine;

        for (int i = 0; i < tvl::kNumParams; ++i)
            ASSERT_EQ (engine.param (i), rawValueAt (*processor, i)) << i;

        for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
            EXPECT_EQ (engine.lfoTables[(size_t) lfo].current()[0], processor->lfoPoints[(size_t) lfo].front().y) << lfo;

        EXPECT_TRUE (std::equal (std::begin (order), std::end (order), engine.effects.getOrder().begin()));
        EXPECT_EQ (engine.tableFor (1)->frameCount, 4);
        EXPECT_EQ (engine.getPlayingUserTable (2)->frameCount, 3);
    }
}

TEST_F (WholeLoad, PhrasePostedAfterALoadStartsWithTheLoadedSound)
{
    const auto plain = processor->stateAsJson();
    stateTest::makeEverythingNonDefault (*processor);
    const auto rich = processor->stateAsJson();
    ASSERT_TRUE (processor->loadStateJson (plain));

    // A sounding note makes the load fade the old sound out over more than one block first.
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi = heldNotes();

    for (int block = 0; block < 4; ++block)
    {
        processor->processBlock (buffer, midi);
        midi.clear();
    }

    ASSERT_TRUE (processor->loadStateJson (rich));
    processor->previewPhrase ("Lead");
    bool phraseStarted = false;

    for (int block = 0; block < 8 && ! phraseStarted; ++block)
    {
        processor->processBlock (buffer, midi);

        for (const auto event : processor->blockEvents())
            phraseStarted |= event.getMessage().isNoteOn() && event.getMessage().getVelocity() == 108;

        if (phraseStarted)
        {
            for (int i = 0; i < tvl::kNumParams; ++i)
                ASSERT_EQ (processor->engine.param (i), rawValueAt (*processor, i)) << i;
        }
    }

    EXPECT_TRUE (phraseStarted);
}
