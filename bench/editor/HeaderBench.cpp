// The header left to itself for one second: 30 ticks of its animation in silence, each painting
// the areas the tick asked to repaint into an image, at scale 1 and 2 (ms per second of an idle
// editor; measured 2.2 ms at scale 1 and 5.7 ms at scale 2, guards under 8 and 30 ms).

#include "EditorBench.h"
#include "tests/ui/RepaintCounter.h"
#include "ui/views/Header.h"

namespace
{
    using namespace editor_bench;

    void headerIdleSecond (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        auto& open = openEditor();
        EditorFeedTestAccess::setPeakLeft (open.processor.feed(), 0.0f);
        ui::Header header (open.processor);
        header.setBounds (0, 0, 1200, 64);
        header.setVisible (true);
        auto& repaints = RepaintCounter::install (header);

        juce::Image screen (juce::Image::RGB, juce::roundToInt (1200.0f * scale), juce::roundToInt (64.0f * scale), true);

        for (auto _ : state)
        {
            for (int tick = 0; tick < 30; ++tick)
            {
                repaints.regions.clear();
                header.timerCallback();

                if (repaints.regions.isEmpty())
                    continue;

                juce::Graphics g (screen);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (repaints.regions);
                header.paintEntireComponent (g, true);
            }

            benchmark::DoNotOptimize (screen.getPixelAt (600, 32));
        }
    }
}

BENCHMARK (headerIdleSecond)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
