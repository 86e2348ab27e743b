/*
 * Checks and stores the drawn LFO shapes, user wavetables and effect order, and passes them on in
 * the form the engine plays. Each setter first offers its result to a loaded sound still waiting
 * through editWaiting, and calls the engine directly only when that returns false. Shapes must
 * pass through storedLfoPoints before sampleLfoShape, which relies on a sorted list of at least
 * two points.
 */
#include "processor/PluginProcessor.h"

#include "params/ParamBlocks.h"
#include "processor/state/StateReader.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The curve counts too: std::clamp hands a NaN back unchanged, so clamping later would not
    // remove it.
    bool isFinitePoint (const TonvaleProcessor::LfoPoint& p) noexcept
    {
        return std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.curve);
    }

    // A short frame would be read past its end, a non-finite or huge sample would turn every
    // output sample into NaN.
    bool isPlayable (const tvl::WavetableData& table) noexcept
    {
        // An empty table passes, which lets setUserTable clear a slot. A NaN sample fails because
        // its comparison with the limit is false.
        return std::all_of (table.frames.begin(), table.frames.end(), [] (const std::vector<float>& frame)
        {
            return frame.size() == (size_t) tvl::kFrameSize
                && std::all_of (frame.begin(), frame.end(), [] (float x) { return std::abs (x) <= StateReader::kMaxTableSample; });
        });
    }
}

const std::vector<TonvaleProcessor::LfoPoint>& TonvaleProcessor::defaultLfoPoints()
{
    static const std::vector<LfoPoint> triangle { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } };
    return triangle;
}

std::array<float, tvl::kLfoTableSize> TonvaleProcessor::sampleLfoShape (const std::vector<LfoPoint>& points) noexcept
{
    std::array<float, tvl::kLfoTableSize> table {};
    const int lastSegment = (int) points.size() - 2;

    for (int i = 0; i < tvl::kLfoTableSize; ++i)
    {
        const float x = (float) i / (float) tvl::kLfoTableSize;

        int j = 0;

        // Stops at the segment whose end lies beyond x. With points at 0, 0.5, 0.5 and 1, x = 0.5
        // skips the zero-width segment and starts from the later point, giving a clean step.
        while (j < lastSegment && ! (x < points[(size_t) j + 1].x))
            ++j;

        const auto& a = points[(size_t) j];
        const auto& b = points[(size_t) j + 1];
        const float t = juce::jlimit (0.0f, 1.0f, (x - a.x) / std::max (b.x - a.x, 0.00001f));
        // The end point's curve bends the segment, so the first point's is never read. At t = 0.5,
        // curve 0 gives 0.5, curve 1 gives 0.5^5 = 0.03125 and curve -1 gives 0.96875.
        const float c = b.curve;
        const float s = c >= 0.0f ? std::pow (t, 1.0f + 4.0f * c)
                                  : 1.0f - std::pow (1.0f - t, 1.0f - 4.0f * c);

        table[(size_t) i] = a.y + (b.y - a.y) * s;
    }

    return table;
}

std::vector<TonvaleProcessor::LfoPoint> TonvaleProcessor::storedLfoPoints (std::vector<LfoPoint> points)
{
    // A NaN must never reach the sort, whose ordering it would break.
    points.erase (std::remove_if (points.begin(), points.end(), [] (const LfoPoint& p) { return ! isFinitePoint (p); }),
                  points.end());

    // A huge y overflows the sampled table to NaN, which would reach every destination.
    for (auto& p : points)
        p = { std::clamp (p.x, 0.0f, 1.0f), std::clamp (p.y, -1.0f, 1.0f), std::clamp (p.curve, -1.0f, 1.0f) };

    std::sort (points.begin(), points.end(), [] (const LfoPoint& a, const LfoPoint& b) { return a.x < b.x; });

    if (points.size() < 2)
        points = defaultLfoPoints();

    // Clamping has already put every x within 0..1, so moving the outermost points cannot break
    // the sort: 0.2 and 0.7 become 0 and 1.
    points.front().x = 0.0f;
    points.back().x = 1.0f;
    return points;
}

void TonvaleProcessor::setLfoPoints (int lfo, std::vector<LfoPoint> points)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (lfo >= 0 && lfo < tvl::kNumLfos);

    auto& stored = lfoPointStore[(size_t) lfo];
    stored = storedLfoPoints (std::move (points));
    const auto table = sampleLfoShape (stored);

    // A waiting sound replaces the engine's whole sound when taken, so the new shape has to go
    // into it or be lost.
    if (! soundHandOver.editWaiting (synthEngine, [&] (EngineSound& sound) { sound.lfoTables[(size_t) lfo] = table; }))
        synthEngine.setLfoTable (lfo, table.data());

    // The shape is part of the saved state but no parameter: the host learns of it here.
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void TonvaleProcessor::setUserTable (int slot, tvl::WavetableData table, bool)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (slot >= 0 && slot < tvl::kNumOscs);

    if (! isPlayable (table))
        return;

    auto& stored = userTableStore[(size_t) slot];
    stored = std::move (table);
    auto built = stored.build();

    // After the swap, built holds the table it replaced, which is freed here on the message thread
    // when the function returns.
    if (! soundHandOver.editWaiting (synthEngine, [&] (EngineSound& sound) { std::swap (sound.userTables[(size_t) slot], built); }))
        synthEngine.setUserTable (slot, std::move (built));

    // Selected only after the hand-over, so the choice never precedes its table. An empty table
    // leaves the oscillator's choice as it is.
    if (! stored.frames.empty())
    {
        auto* choice = params[(size_t) tvl::oscParam (slot, tvl::OscParam::table)];
        choice->setValueNotifyingHost (choice->convertTo0to1 ((float) tvl::kUserTableChoice));
    }

    structureChanged.sendChangeMessage();
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void TonvaleProcessor::setFxOrder (const int order[tvl::kNumFxModules])
{
    JUCE_ASSERT_MESSAGE_THREAD

    tvl::FxOrder newOrder;
    // The array parameter is really a pointer, so the caller must supply all kNumFxModules
    // entries.
    std::copy (order, order + tvl::kNumFxModules, newOrder.begin());

    // The rack refuses anything but a permutation; fxOrder follows it so the two never differ.
    if (! tvl::RackOrder::isPermutation (newOrder))
        return;

    if (! soundHandOver.editWaiting (synthEngine, [&] (EngineSound& sound) { sound.order = newOrder; }))
        synthEngine.setFxOrder (newOrder);

    // Runs on both paths, so fxOrder shows the new order even while a load still waits.
    std::copy (newOrder.begin(), newOrder.end(), fxOrderStore);
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}
