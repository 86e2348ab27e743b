// Pixel canvas: the visualizer's own rasterisers without the rest of its frame, at scale 1 and 2
// on its 1168 x 96 strip. Discs: 200 sparks of a held chord (fixed seed), each a faint halo
// (a large disc) and a bright core (small at scale 1, large at 2). Rows: a flat trace's glow
// (five bands with fractional edges, as glowAcross draws them) and twelve scan lines. Guards
// the blends that end every one of them: a colour over a run of pixels goes through a table of
// its blend, and a small disc samples only the sub-rows that cross it. Read the minimum of the
// repetitions and, steadier, callgrind's instruction count with --toggle-collect on the canvas.

#include "ui/widgets/PixelCanvas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
    struct Spark
    {
        juce::Point<float> centre;
        float size;
        juce::Colour halo, core;
    };

    std::vector<Spark> sparksOfAChord()
    {
        juce::Random random (20240611);
        std::vector<Spark> sparks;
        for (int i = 0; i < 200; ++i)
        {
            const auto colour = juce::Colour (0xff00f0ff).interpolatedWith (juce::Colour (0xffff2bd6), random.nextFloat());
            const auto life = random.nextFloat();
            sparks.push_back ({ { 1168.0f * random.nextFloat(), 96.0f * random.nextFloat() }, 1.5f + 2.0f * random.nextFloat(),
                                colour.withAlpha (0.18f * life), colour.brighter (0.6f).withAlpha (0.9f * life) });
        }
        return sparks;
    }

    ui::PixelCanvas canvasAt (float scale)
    {
        ui::PixelCanvas canvas;
        canvas.setSize ((int) (1168 * scale), (int) (96 * scale));
        juce::Graphics (canvas.getImage()).fillAll (juce::Colour (0xff0a0618));
        return canvas;
    }

    void canvasDiscs (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        const auto sparks = sparksOfAChord();
        auto canvas = canvasAt (scale);

        for (auto _ : state)
        {
            for (const auto& spark : sparks)
            {
                canvas.fillDisc (spark.centre * scale, 4.0f * spark.size * scale, spark.halo);
                canvas.fillDisc (spark.centre * scale, spark.size * scale, spark.core);
            }
            benchmark::DoNotOptimize (canvas.getImage().getPixelAt (10, 10));
        }
    }

    void canvasRows (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        auto canvas = canvasAt (scale);
        const juce::Colour cyan (0xff00f0ff);
        const struct { float alpha, width; } glow[] = { { 0.06f, 12.0f }, { 0.14f, 6.4f }, { 0.32f, 3.6f }, { 1.0f, 2.0f }, { 0.35f, 0.7f } };

        for (auto _ : state)
        {
            for (const auto& band : glow)
                canvas.fillRows ((40.3f - 0.5f * band.width) * scale, (40.3f + 0.5f * band.width) * scale,
                                 band.alpha < 0.5f ? cyan.withAlpha (band.alpha) : juce::Colours::white.withAlpha (band.alpha));
            for (int line = 0; line < 12; ++line)
                canvas.fillRows ((float) (56 + 3 * line) * scale, (float) (57 + 3 * line) * scale, juce::Colour (0xffff2bd6).withAlpha (0.08f + 0.03f * (float) line));
            benchmark::DoNotOptimize (canvas.getImage().getPixelAt (10, 10));
        }
    }
}

BENCHMARK (canvasDiscs)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond)
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
BENCHMARK (canvasRows)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond)
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
