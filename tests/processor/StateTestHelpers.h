#pragma once

#include "processor/PluginProcessor.h"
#include "tests/support/ProcessorTestAccess.h"

#include <cmath>
#include <random>
#include <vector>

namespace stateTest
{
    /** The value the parameter object holds, not the tree's normalised round trip of it. */
    inline float plainValue (juce::RangedAudioParameter& parameter)
    {
        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (&parameter))
            return f->get();

        return parameter.convertFrom0to1 (parameter.getValue());
    }

    /** The member names of a JSON object in document order; none for anything else. */
    inline juce::StringArray memberNames (const juce::var& object)
    {
        juce::StringArray names;

        if (auto* o = object.getDynamicObject())
            for (const auto& member : o->getProperties())
                names.add (member.name.toString());

        return names;
    }

    /** A table of numFrames frames of seeded noise within -peak..peak, reaching peak once. */
    inline tvl::WavetableData noiseTable (const std::string& name, int numFrames, float peak, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-peak, peak);
        tvl::WavetableData table;
        table.name = name;

        for (int f = 0; f < numFrames; ++f)
        {
            std::vector<float> frame ((size_t) tvl::kFrameSize);

            for (auto& x : frame)
                x = dist (rng);

            table.frames.push_back (std::move (frame));
        }

        table.frames[0][7] = -peak;
        return table;
    }

    /** A value of the parameter's kind well away from its default. */
    inline float awayFromDefault (const tvl::ParamSpec& spec)
    {
        switch (spec.kind)
        {
            case tvl::ParamKind::Bool:   return spec.defaultValue > 0.5f ? 0.0f : 1.0f;
            case tvl::ParamKind::Choice: return (float) (((int) spec.defaultValue + 1) % (int) spec.choices.size());
            case tvl::ParamKind::Int:    return spec.defaultValue < spec.max ? spec.defaultValue + 1.0f : spec.defaultValue - 1.0f;
            default:
            {
                const float v = spec.min + 0.37f * (spec.max - spec.min);
                return std::abs (v - spec.defaultValue) > 0.01f * (spec.max - spec.min) ? v : spec.min + 0.81f * (spec.max - spec.min);
            }
        }
    }

    /** Moves every part of the state away from its default: all parameters, three user tables,
        drawn shapes on every LFO, a shuffled effect order and a full header. */
    inline void makeEverythingNonDefault (TonvaleProcessor& p)
    {
        p.setUserTable (0, noiseTable ("Grit", 1, 0.9f, 1));
        p.setUserTable (1, noiseTable ("Glass \"B\"", 2, 0.25f, 2));
        p.setUserTable (2, noiseTable ("Caf\xc3\xa9", 3, 1.5f, 3));

        const auto& specs = tvl::paramSpecs();

        for (const auto& spec : specs)
        {
            auto* parameter = p.apvts.getParameter (spec.id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (awayFromDefault (spec)));
        }

        for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
        {
            const float k = 0.1f * (float) lfo;
            p.setLfoPoints (lfo, { { 0.0f, 0.25f - k, 0.0f }, { 0.3f + 0.05f * k, 0.9f, 0.125f + k }, { 0.71f, -0.6f, -0.35f },
                                   { 1.0f, 0.4f + k, 0.8f - k } });
        }

        const int order[tvl::kNumFxModules] { 9, 3, 11, 0, 7, 1, 10, 5, 2, 8, 4, 6 };
        p.setFxOrder (order);

        ProcessorTestAccess::setPresetInfo (p, { "Night Drive", "Synthwave", "Lead", juce::StringArray ("Cut", "", "Width", "Air \\ \"Q\"") });
    }
}
