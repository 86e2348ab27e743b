// Any bytes as drawn LFO points and a user table, then a short render that routes the LFO to the
// table's position and the cutoff: the output must stay finite.
#include "FuzzProcessor.h"

#include "engine/ModSource.h"
#include "params/ModDestinations.h"

#include <algorithm>
#include <cstring>

namespace
{
    /** Reads floats from the input in order; 0 once it runs out. */
    struct FloatSource
    {
        const uint8_t* data;
        size_t size;

        float next()
        {
            float f = 0.0f;

            if (size >= sizeof (float))
            {
                std::memcpy (&f, data, sizeof (float));
                data += sizeof (float);
                size -= sizeof (float);
            }

            return f;
        }

        uint8_t nextByte()
        {
            if (size == 0)
                return 0;

            --size;
            return *data++;
        }
    };

    void setParam (TonvaleProcessor& p, const char* id, float plainValue)
    {
        auto* param = p.apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
    }

    /** A modulation slot's destination value for a parameter: its place among the
        modulatable ones, counted from 1. */
    float destinationOf (const char* id)
    {
        const auto& destinations = tvl::modDestinations();
        const auto found = std::find (destinations.begin(), destinations.end(), tvl::findParam (id));
        return (float) (1 + (found - destinations.begin()));
    }

    void prepare (TonvaleProcessor& p)
    {
        p.setPlayConfigDetails (0, 2, 48000.0, 256);
        p.prepareToPlay (48000.0, 256);
        setParam (p, "osc_a_table", (float) tvl::kUserTableChoice);
        setParam (p, "lfo1_shape", 6.0f);   // custom: the drawn shape
        setParam (p, "mod1_src", (float) tvl::ModSource::lfo1);
        setParam (p, "mod1_dst", destinationOf ("osc_a_pos"));
        setParam (p, "mod1_amt", 1.0f);
        setParam (p, "mod2_src", (float) tvl::ModSource::lfo1);
        setParam (p, "mod2_dst", destinationOf ("flt_cutoff"));
        setParam (p, "mod2_amt", 1.0f);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzProcessor();
    static const bool prepared = (prepare (processor), true);
    juce::ignoreUnused (prepared);

    FloatSource in { data, size };
    std::vector<TonvaleProcessor::LfoPoint> points (in.nextByte() % 12);

    for (auto& point : points)
        point = { in.next(), in.next(), in.next() };

    processor.setLfoPoints (0, points);

    tvl::WavetableData table;
    table.name = "Fuzz";
    table.frames.resize (in.nextByte() % 3);

    for (auto& frame : table.frames)
    {
        frame.resize ((size_t) tvl::kFrameSize, in.next());

        for (size_t i = 0; i < frame.size() && in.size > 0; i += 64)
            frame[i] = in.next();
    }

    processor.setUserTable (0, std::move (table), false);

    fuzzPlayNote (processor);

    return 0;
}
