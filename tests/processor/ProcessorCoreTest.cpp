/*
 * Checks a TonvaleProcessor without rendering audio: its starting state, its parameters against
 * the table from tvl::paramSpecs(), its bus layouts, and what it passes on to the engine. One
 * index serves the table, the host's parameter list, the raw values and the engine's parameters,
 * and many of the loops rely on that. The fixture builds a fresh processor for each test, so
 * changes made in one do not reach the next.
 */
#include "ParameterAccess.h"
#include "ProcessorFixture.h"

#include "params/ParamSpec.h"

#include <cmath>

namespace
{
    // Rises from -1 to 1 over the first half of the cycle and falls back over the second, with
    // zero curve on each point.
    const std::vector<TonvaleProcessor::LfoPoint> triangle { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } };

    void expectPoints (const std::vector<TonvaleProcessor::LfoPoint>& actual,
                       const std::vector<TonvaleProcessor::LfoPoint>& expected)
    {
        // Guards the indexing below. A failed ASSERT in a helper returns only from the helper, so
        // the calling test carries on.
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (actual[i].x, expected[i].x);
            EXPECT_EQ (actual[i].y, expected[i].y);
            EXPECT_EQ (actual[i].curve, expected[i].curve);
        }
    }
}

using ProcessorCore = ProcessorFixture;

TEST_F (ProcessorCore, StartsWithTableDefaultsAndEmptyHeaderSlotsAndTables)
{
    const auto& specs = tvl::paramSpecs();
    ASSERT_EQ (processor->getParameters().size(), tvl::kNumParams);

    for (int i = 0; i < tvl::kNumParams; ++i)
    {
        const auto& spec = specs[(size_t) i];
        SCOPED_TRACE (spec.id);
        EXPECT_EQ (parameterAt (*processor, i).paramID, juce::String (spec.id));
        // Compares addresses, not just ids: the host's list must hold the same objects in table
        // order, or an index would mean different parameters in different places.
        EXPECT_EQ (processor->getParameters()[i], &parameterAt (*processor, i));

        const float raw = rawValueAt (*processor, i);

        if (spec.kind == tvl::ParamKind::Float)
            // The tree starts its plain value from the default's normalised round trip, which
            // float rounding may move by a few steps of the range's last digit.
            EXPECT_NEAR (raw, spec.defaultValue, 1.0e-6f * (spec.max - spec.min));
        else if (spec.kind == tvl::ParamKind::Bool)
            EXPECT_EQ (raw, spec.defaultValue > 0.5f ? 1.0f : 0.0f);
        else
            EXPECT_EQ (raw, std::trunc (spec.defaultValue));
    }

    const auto info = processor->presetInfo();
    EXPECT_EQ (info.name, "Init");
    EXPECT_TRUE (info.genre.isEmpty());
    EXPECT_TRUE (info.category.isEmpty());
    EXPECT_EQ (info.macroNames, juce::StringArray ("", "", "", ""));
    EXPECT_EQ (processor->currentPresetIndex, -1);
    EXPECT_TRUE (processor->abSlots[0].isEmpty());
    EXPECT_TRUE (processor->abSlots[1].isEmpty());
    EXPECT_EQ (processor->abActive, 0);

    for (const auto& table : processor->userTables)
    {
        EXPECT_EQ (table.name, "User");
        EXPECT_TRUE (table.frames.empty());
    }

    for (const auto& points : processor->lfoPoints)
        expectPoints (points, triangle);

    // The order is held twice, in the processor and in the engine's effects, so both copies are
    // checked. Each module starts at its own index.
    const tvl::FxOrder order = processor->engine.effects.getOrder();

    for (int i = 0; i < tvl::kNumFxModules; ++i)
    {
        EXPECT_EQ (processor->fxOrder[i], i);
        EXPECT_EQ (order[(size_t) i], i);
    }

    EXPECT_EQ (processor->getName(), "Quenvar");
    EXPECT_EQ (processor->getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
}

TEST_F (ProcessorCore, ParametersTakeTheirKindsRangesChoicesAndUnits)
{
    const auto& specs = tvl::paramSpecs();

    for (int i = 0; i < tvl::kNumParams; ++i)
    {
        const auto& spec = specs[(size_t) i];
        auto* param = &parameterAt (*processor, i);
        SCOPED_TRACE (spec.id);
        EXPECT_EQ (param->getName (100), juce::String (spec.name));
        EXPECT_EQ (param->getVersionHint(), 1);

        switch (spec.kind)
        {
            case tvl::ParamKind::Float:
            {
                auto* p = dynamic_cast<juce::AudioParameterFloat*> (param);
                ASSERT_NE (p, nullptr);
                EXPECT_EQ (p->range.start, spec.min);
                EXPECT_EQ (p->range.end, spec.max);
                EXPECT_EQ (p->range.interval, 0.0f);
                // Compared exactly, unlike the tree's raw value above, because the parameter holds
                // the default itself with no normalised round trip.
                EXPECT_EQ (p->get(), spec.defaultValue);
                EXPECT_EQ (p->getLabel(), juce::String (spec.unit));
                break;
            }
            case tvl::ParamKind::Int:
            {
                auto* p = dynamic_cast<juce::AudioParameterInt*> (param);
                ASSERT_NE (p, nullptr);
                EXPECT_EQ (p->getRange().getStart(), (int) spec.min);
                EXPECT_EQ (p->getRange().getEnd(), (int) spec.max);
                EXPECT_EQ (p->get(), (int) spec.defaultValue);
                EXPECT_TRUE (p->getLabel().isEmpty());
                break;
            }
            case tvl::ParamKind::Bool:
            {
                auto* p = dynamic_cast<juce::AudioParameterBool*> (param);
                ASSERT_NE (p, nullptr);
                EXPECT_EQ (p->get(), spec.defaultValue > 0.5f);
                break;
            }
            case tvl::ParamKind::Choice:
            {
                auto* p = dynamic_cast<juce::AudioParameterChoice*> (param);
                ASSERT_NE (p, nullptr);
                // The loop below walks the table's choices only, so a surplus choice in the
                // parameter would go unseen without this count.
                ASSERT_EQ (p->choices.size(), (int) spec.choices.size());

                for (size_t c = 0; c < spec.choices.size(); ++c)
                    EXPECT_EQ (p->choices[(int) c], juce::String (spec.choices[c].label));

                EXPECT_EQ (p->getIndex(), (int) spec.defaultValue);
                break;
            }
            // A kind added to the table needs its own case here, or its parameters fail the test.
            default:
                ADD_FAILURE() << "unknown kind";
        }
    }
}

TEST_F (ProcessorCore, FloatParametersNormaliseExactlyAsTheTable)
{
    const auto& specs = tvl::paramSpecs();
    int skewed = 0;

    for (int i = 0; i < tvl::kNumParams; ++i)
    {
        const auto& spec = specs[(size_t) i];

        if (spec.kind != tvl::ParamKind::Float)
            continue;

        SCOPED_TRACE (spec.id);
        // getValue() is reached through the base class because AudioParameterFloat overrides it as
        // private.
        juce::RangedAudioParameter* base = &parameterAt (*processor, i);
        auto* param = dynamic_cast<juce::AudioParameterFloat*> (base);
        ASSERT_NE (param, nullptr);

        // The last two values lie outside the range, so the parameter and the table must also
        // agree on how they treat those. The loop below adds the 15 inner sixteenths of the range.
        std::vector<float> plains { spec.min, spec.max, spec.defaultValue, spec.skewCentre,
                                    spec.min - 1.0f, spec.max + 1.0f };

        for (int k = 1; k < 16; ++k)
            plains.push_back (spec.min + (spec.max - spec.min) * (float) k / 16.0f);

        for (float plain : plains)
        {
            SCOPED_TRACE (plain);
            const float normalised = spec.toNormalised (plain);
            EXPECT_EQ (param->convertTo0to1 (plain), normalised);

            param->setValueNotifyingHost (normalised);
            // The value makes two trips: normalised becomes the plain value in get(), getValue()
            // normalises that again, and the tree's raw value is converted back from the result.
            // Rounding can make the last differ from get(), so each is compared with its own step
            // of the table's maths.
            EXPECT_EQ (base->getValue(), spec.toNormalised (param->get()));
            EXPECT_EQ (param->get(), spec.fromNormalised (normalised));
            EXPECT_EQ (rawValueAt (*processor, i), spec.fromNormalised (base->getValue()));
        }

        // A centre strictly inside the range must map to 0.5. Otherwise the mapping must be
        // linear, so a quarter of the way along, such as 25 in 0 to 100, must give 0.25.
        const bool centreInside = spec.min < spec.skewCentre && spec.skewCentre < spec.max;
        const float probe = centreInside ? spec.skewCentre : spec.min + 0.25f * (spec.max - spec.min);
        // One float rounding through the log and the power.
        EXPECT_NEAR (param->convertTo0to1 (probe), centreInside ? 0.5f : 0.25f, 1.0e-6f);
        skewed += centreInside ? 1 : 0;
    }

    // Without at least one skewed parameter, the 0.5 check above would never have run and the test
    // would pass without proving it.
    EXPECT_GT (skewed, 0);
}

TEST_F (ProcessorCore, AcceptsOnlyAStereoMainOutput)
{
    using Set = juce::AudioChannelSet;

    struct Case { Set input; Set output; bool accepted; };
    // The output alone decides: with stereo out, a disabled, mono or stereo input is accepted, and
    // with the input disabled each other output is refused.
    const Case cases[] {
        { Set::disabled(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::disabled(), Set::mono(), false },
        { Set::disabled(), Set::create5point1(), false },
        { Set::disabled(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input.getDescription() + " -> " + c.output.getDescription());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.accepted);
    }

    // A layout with no output bus at all differs from one whose bus is disabled, and must be
    // refused as well.
    juce::AudioProcessor::BusesLayout noOutputBus;
    EXPECT_FALSE (processor->isBusesLayoutSupported (noOutputBus));
}

TEST_F (ProcessorCore, PrepareHandsTheEngineTheCurrentValues)
{
    const int master = tvl::findParam ("master");
    auto* param = &parameterAt (*processor, master);
    // Set before prepareToPlay() so that the engine has a changed value to pick up. At -12 dB the
    // gain expected below is about 0.251.
    param->setValueNotifyingHost (param->convertTo0to1 (-12.0f));

    processor->prepareToPlay (48000.0, 512);

    for (int i = 0; i < tvl::kNumParams; ++i)
        EXPECT_EQ (processor->engine.param (i), rawValueAt (*processor, i)) << i;

    // The master gain is derived at prepare time, so it must already see the new level.
    EXPECT_NEAR (processor->engine.getMasterGain(), std::pow (10.0f, rawValueAt (*processor, master) / 20.0f), 1.0e-6f);
}

TEST_F (ProcessorCore, SetFxOrderPublishesWholePermutationsOnly)
{
    // No module keeps its starting place when 0 to 11 is reversed, so an order that was not
    // applied shows at each index. setFxOrder() gets a bare pointer with no length, so the array
    // must hold an entry for every module.
    const int reversed[] { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    processor->setFxOrder (reversed);

    for (int i = 0; i < tvl::kNumFxModules; ++i)
    {
        EXPECT_EQ (processor->fxOrder[i], 11 - i);
        EXPECT_EQ (processor->engine.effects.getOrder()[(size_t) i], 11 - i);
    }

    // Every entry is in range but 0 appears twice and 1 is absent, so a range check alone would
    // let it through.
    const int repeated[] { 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    // The entries are all different, but 12 is one past the last module, so a check for duplicates
    // alone would let it through.
    const int outOfRange[] { 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

    // A refused order must leave both copies as they were. Because the reversed order is in force,
    // a partial write or a reset to the starting order would show.
    for (const int* bad : { repeated, outOfRange })
    {
        processor->setFxOrder (bad);

        for (int i = 0; i < tvl::kNumFxModules; ++i)
        {
            EXPECT_EQ (processor->fxOrder[i], 11 - i);
            EXPECT_EQ (processor->engine.effects.getOrder()[(size_t) i], 11 - i);
        }
    }
}
