#include "engine/Engine.h"
#include "engine/voice/Filter.h"
#include "engine/dsp/Rng.h"
#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using tvl::FilterType;

constexpr float kRate = 48000.0f;

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// A bank of filters with random settings, run step by step through processBlocks and, as the
// reference, each on its own through processBlock.
struct Bank
{
    Bank (int count, const std::vector<FilterType>& types, std::uint32_t seed) : filters ((size_t) count), rng (seed)
    {
        for (size_t f = 0; f < filters.size(); ++f)
        {
            filters[f].prepare ({ kRate, tvl::kRenderStep, 2 });
            settings.push_back ({ types[f % types.size()], 0.0f, 0.0f, 0.0f, 0.0f });
        }
    }

    struct Setting
    {
        FilterType type;
        float cutoffHz, resonance, drive, mix;
    };

    void redesign()
    {
        for (size_t f = 0; f < filters.size(); ++f)
        {
            auto& s = settings[f];
            s.cutoffHz = 20.0f * std::pow (1000.0f, rng.uniform());
            s.resonance = rng.uniform();
            s.drive = rng.uniform() < 0.3f ? 0.0f : 1.2f * rng.uniform();   // some lanes undriven
            s.mix = rng.uniform() < 0.5f ? 1.0f : rng.uniform();
            filters[f].set (s.type, s.cutoffHz, s.resonance, s.drive, kRate);
        }
    }

    std::vector<tvl::Filter> filters;
    std::vector<Setting> settings;
    tvl::Rng rng;
};

TEST (FilterLanes, BlocksRunLikeEachFilterOnItsOwn)
{
    // Counts below, at and above one pass of 16 filters; a mix of lane and other types, so the
    // lanes are gathered around filters that run on their own. An unknown type runs as svf_lp.
    struct Case { int count; std::vector<FilterType> types; int samples; };
    const Case cases[] = {
        { 1, { FilterType::ladder_lp24 }, 16 },
        { 3, { FilterType::ladder_lp12, FilterType::ladder_lp24 }, 7 },
        { 16, { FilterType::ladder_lp24 }, 16 },
        { 21, { FilterType::ladder_lp24, FilterType::svf_lp, FilterType::ladder_lp12, FilterType::comb, FilterType::formant }, 16 },
        { 40, { FilterType::svf_hp, FilterType::svf_notch, FilterType::svf_bp, (FilterType) 9, FilterType::svf_lp }, 16 },
        { 9, { FilterType::ladder_lp12, FilterType::svf_bp }, 1 },
        { 6, { FilterType::svf_lp, FilterType::ladder_lp24 }, 12 },   // eight samples through the transpose, four after
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.count << " filters, " << c.samples << " samples");
        Bank lanes (c.count, c.types, 3);
        Bank reference (c.count, c.types, 3);
        tvl::Rng signal (9);

        for (int step = 0; step < 200; ++step)
        {
            lanes.redesign();
            reference.redesign();

            std::vector<std::array<float, tvl::kRenderStep>> left ((size_t) c.count), right ((size_t) c.count);
            for (auto* channel : { &left, &right })
                for (auto& block : *channel)
                    for (auto& x : block)
                        x = 2.0f * signal.bipolar();

            auto expectedLeft = left;
            auto expectedRight = right;
            std::vector<tvl::Filter*> filters;
            std::vector<float*> lefts, rights;
            std::vector<float> mixes;

            for (size_t f = 0; f < (size_t) c.count; ++f)
            {
                reference.filters[f].processBlock (expectedLeft[f].data(), expectedRight[f].data(), c.samples, reference.settings[f].mix);
                filters.push_back (&lanes.filters[f]);
                lefts.push_back (left[f].data());
                rights.push_back (right[f].data());
                mixes.push_back (lanes.settings[f].mix);
            }

            tvl::Filter::processBlocks (filters.data(), lefts.data(), rights.data(), mixes.data(), c.count, c.samples);

            for (size_t f = 0; f < (size_t) c.count; ++f)
                for (int t = 0; t < c.samples; ++t)
                    ASSERT_TRUE (sameBits (left[f][(size_t) t], expectedLeft[f][(size_t) t])
                                 && sameBits (right[f][(size_t) t], expectedRight[f][(size_t) t]))
                        << "step " << step << ", filter " << f << ", sample " << t;
        }
    }
}

TEST (FilterLanes, EngineRendersLikeItsVoicesOneByOne)
{
    // The engine runs the filters of all voices side by side; rendering each voice on its own,
    // in voice order, must give the same bits. Velocity modulates the drive, so every voice
    // designs its own filters; the effects stay off and the master level is unity.
    auto engine = std::make_unique<tvl::Engine>();
    const auto set = [&engine] (const char* id, float value) { engine->setParam (tvl::findParam (id), value); };
    set ("master", 0.0f);   // before prepare, which starts the gain at the master level
    engine->prepare (kRate);
    set ("osc_a_unison", 5.0f);
    set ("flt_type", (float) FilterType::ladder_lp24);
    set ("flt_reso", 0.7f);
    set ("flt2_on", 1.0f);
    set ("flt2_type", (float) FilterType::ladder_lp12);
    set ("flt2_drive", 0.3f);
    set ("flt_routing", 1.0f);

    const auto& destinations = tvl::modDestinations();
    const int drive = (int) (std::find (destinations.begin(), destinations.end(), tvl::findParam ("flt_drive")) - destinations.begin());
    engine->setParam (tvl::modSlotParam (0, tvl::ModSlotParam::src), (float) tvl::ModSource::velocity);
    engine->setParam (tvl::modSlotParam (0, tvl::ModSlotParam::dst), (float) drive);
    engine->setParam (tvl::modSlotParam (0, tvl::ModSlotParam::amt), 0.8f);

    // The reference voices read the same parameters and tables through a context of their own,
    // with a generator seeded as the engine's, and start as the engine starts played notes.
    std::array<float, tvl::kNumParams> normValues {};
    for (int p = 0; p < tvl::kNumParams; ++p)
        normValues[(size_t) p] = engine->getNormValue (p);

    const std::array<float, tvl::kNumLfos> lfoPhases {};
    tvl::Rng rng;
    tvl::VoiceContext context { .paramValues = engine->paramValues,
                                .normValues = normValues,
                                .lfoTables = engine->lfoTables,
                                .lfoPhases = lfoPhases,
                                .rng = rng,
                                .tables = { engine->tableFor (0), engine->tableFor (1), engine->tableFor (2) },
                                .sampleRate = kRate };

    auto voices = std::make_unique<std::array<tvl::Voice, 11>>();

    for (int i = 0; i < (int) voices->size(); ++i)
    {
        const int note = 36 + 5 * i;
        const float velocity = 0.3f + 0.06f * (float) i;
        engine->noteOn (note, velocity);
        auto& voice = (*voices)[(size_t) i];
        voice.prepare (kRate);
        voice.start (context, note, velocity, (std::uint64_t) i + 1, -1.0f);
    }

    std::array<float, tvl::kRenderStep> left {}, right {}, expectedLeft {}, expectedRight {};

    for (int step = 0; step < 300; ++step)
    {
        engine->render (left.data(), right.data(), tvl::kRenderStep);

        expectedLeft.fill (0.0f);
        expectedRight.fill (0.0f);
        for (auto& voice : *voices)
            if (voice.isActive())
                voice.render (context, expectedLeft.data(), expectedRight.data(), tvl::kRenderStep);

        for (size_t t = 0; t < left.size(); ++t)
            ASSERT_TRUE (sameBits (left[t], expectedLeft[t]) && sameBits (right[t], expectedRight[t])) << "step " << step << ", sample " << t;
    }
}
} // namespace
