// Visualizer: one 16 ms frame, its tick (drain 768 new samples of a held chord from the scope,
// FFT, trace, sparks) and its paint into an image at scale 1 and 2. Guards the paint that
// composites sky to sparks into its own canvas: about 1 ms and 3 ms; drawn with the framework's
// strokes and fills it took 2.9 ms and 5.9 ms, a sixth of a core during a chord.
// Trace: the scope trace of one fixed moment of the chord (its fringes and glow, 7 strokes)
// rastered into a canvas at scale 1 and 2, the part of the paint that grows with the
// sound; run with repetitions and read the minimum, the frame's sparks and sun vary too much.
// About 0.45 ms at scale 1 on a quiet machine, 3.7 million instructions (callgrind, which runs
// the AVX2 build of the distance loop); 4.35 million before the loop had one, 4.8 million while
// every segment tested the flat ends.

#include "EditorBench.h"
#include "ui/widgets/ScopeHistory.h"
#include "ui/widgets/TraceRaster.h"
#include "ui/widgets/Visualizer.h"

#include <algorithm>
#include <array>

namespace
{
    using namespace editor_bench;

    /** A second of a held chord's mono mix. */
    std::vector<float> playChord (TonvaleProcessor& processor)
    {
        for (int note : { 48, 55, 60, 64, 67 })
            processor.keyboardState.noteOn (1, note, 0.8f);
        std::vector<float> chord;
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 94; ++block)
        {
            processor.processBlock (buffer, midi);
            for (int i = 0; i < 512; ++i)
                chord.push_back (0.5f * (buffer.getSample (0, i) + buffer.getSample (1, i)));
        }
        return chord;
    }

    void visualizerFrame (benchmark::State& state)
    {
        auto& processor = openEditor().processor;
        auto& visualizer = childOfMainView<ui::Visualizer>();

        // Replayed into the scope 768 samples (16 ms) a frame.
        const auto chord = playChord (processor);
        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) (1168 * scale), (int) (96 * scale), true);
        size_t position = 0;
        std::array<float, 768> frame {};

        for (auto _ : state)
        {
            for (auto& sample : frame)
            {
                sample = chord[position];
                position = (position + 1) % chord.size();
            }
            EditorFeedTestAccess::writeScope (processor.feed(), frame.data(), (int) frame.size());
            visualizer.timerCallback();

            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            visualizer.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }

        state.counters["particles"] = (double) visualizer.getParticles().size();
        processor.keyboardState.allNotesOff (1);
    }

    void visualizerTrace (benchmark::State& state)
    {
        auto& processor = openEditor().processor;
        const auto chord = playChord (processor);
        processor.keyboardState.allNotesOff (1);

        ui::ScopeHistory scope;
        scope.append (chord.data() + chord.size() - (size_t) ui::ScopeHistory::scopeLength, ui::ScopeHistory::scopeLength);
        ui::TracePoints points;
        const auto numPoints = ui::layOutTrace (points, scope.getSamples(), ui::findTraceStart (scope.getSamples()), 1168.0f, 96.0f);

        // At the level of a loud chord: the fringes 3 pixels out, the glow at its brightest.
        const auto strokes = ui::scopeTraceStrokes (1.0f);
        const auto scale = (float) state.range (0);
        ui::PixelCanvas canvas;
        canvas.setSize ((int) (1168 * scale), (int) (96 * scale));
        ui::TraceRaster raster;

        for (auto _ : state)
        {
            raster.draw (canvas, { points.data(), (size_t) numPoints }, strokes, scale);
            benchmark::DoNotOptimize (canvas.getImage().getPixelAt (10, 10));
        }
    }
}

BENCHMARK (visualizerFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (visualizerTrace)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond)
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
