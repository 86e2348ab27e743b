// The main view and its knobs. The main view's full paint with the Osc page on, at scale 1 and 2
// (guards under 8 ms and 25 ms); its 33 ms tick (under 0.2 ms).
// The browser's filter runs over the factory presets plus 200 user presets with a search text,
// as on every key typed into the search box (under 2 ms).
// Knobs: 1 or 100 knobs of 62 x 62 (every modulation destination, then Master and Glide; all 32
// slots routed, so 32 knobs draw an arc) painted into an image at scale 1; and the tick's
// modulation refresh over the 100 knobs when nothing changed, whose "repaints" counter (repaint
// requests per tick) must stay 0; and the same tick with live modulation (every published offset
// moves each tick, as under a running LFO), whose "repaints" counter must stay at the 32 routed
// knobs, the unrouted ones never repainting (under 0.5 ms).

#include "EditorBench.h"
#include "tests/ui/RepaintCounter.h"
#include "ui/views/PresetFilter.h"

namespace
{
    using namespace editor_bench;

    void knobsPaint (benchmark::State& state)
    {
        auto& grid = knobGrid();
        const auto count = (size_t) state.range (0);
        juce::Image image (juce::Image::ARGB, 620, 620, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            for (size_t i = 0; i < count; ++i)
            {
                juce::Graphics::ScopedSaveState saved (g);
                g.setOrigin (grid.list[i]->getPosition());
                grid.list[i]->paintEntireComponent (g, true);
            }
            benchmark::DoNotOptimize (image.getPixelAt (31, 31));
        }
    }

    /** Counts the repaints of the grid's knobs while it lives, and reports them per iteration. */
    struct GridRepaints
    {
        GridRepaints (KnobGrid& g, benchmark::State& s) : grid (g), state (s)
        {
            for (auto* knob : grid.list)
                counters.push_back (&RepaintCounter::install (*knob));
        }

        ~GridRepaints()
        {
            int repaints = 0;
            for (auto* counter : counters)
                repaints += counter->count;
            state.counters["repaints"] = benchmark::Counter ((double) repaints, benchmark::Counter::kAvgIterations);

            for (auto* knob : grid.list)
                knob->setCachedComponentImage (nullptr);
        }

        KnobGrid& grid;
        benchmark::State& state;
        std::vector<RepaintCounter*> counters;
    };

    void knobsTickUnchanged (benchmark::State& state)
    {
        auto& grid = knobGrid();
        auto& feed = openEditor().processor.feed();
        const GridRepaints repaints (grid, state);

        for (auto _ : state)
            ui::refreshModulation (grid.list, feed, tvl::ModSource::none);
    }

    void knobsTickLive (benchmark::State& state)
    {
        auto& grid = knobGrid();
        auto& feed = openEditor().processor.feed();

        {
            const GridRepaints repaints (grid, state);
            float offset = 0.0f;
            for (auto _ : state)
            {
                offset = offset > 0.5f ? 0.0f : offset + 0.01f;
                for (auto* knob : grid.list)
                    EditorFeedTestAccess::setModValue (feed, knob->getParamIndex(), offset);
                ui::refreshModulation (grid.list, feed, tvl::ModSource::none);
            }
        }

        for (int i = 0; i < tvl::kNumParams; ++i)
            EditorFeedTestAccess::setModValue (feed, i, 0.0f);
    }

    void mainViewPaint (benchmark::State& state)
    {
        paintMainView (state);
    }

    void mainViewTick (benchmark::State& state)
    {
        auto& view = *openEditor().view;

        for (auto _ : state)
            view.timerCallback();
    }

    void browserFilter (benchmark::State& state)
    {
        PresetLibrary library;
        for (int i = 0; i < 200; ++i)
        {
            PresetEntry user;
            user.name = "My Sound " + juce::String (i);
            user.genre = "User";
            user.category = i % 2 == 0 ? "Bass" : "Other";
            library.entries.push_back (user);
        }

        ui::PresetFilter filter;
        filter.search = "bass";
        size_t found = 0;

        for (auto _ : state)
        {
            found = ui::filterPresets (library, filter).size();
            benchmark::DoNotOptimize (found);
        }

        state.counters["entries"] = (double) library.entries.size();
        state.counters["found"] = (double) found;
    }
}

BENCHMARK (mainViewPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (mainViewTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (browserFilter)->Unit (benchmark::kMillisecond);
BENCHMARK (knobsPaint)->Arg (1)->Arg (100)->Unit (benchmark::kMillisecond);
BENCHMARK (knobsTickUnchanged)->Unit (benchmark::kMicrosecond);
BENCHMARK (knobsTickLive)->Unit (benchmark::kMicrosecond);
