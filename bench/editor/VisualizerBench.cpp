// Visualizer: one 16 ms frame, its tick (drain 768 new samples of a held chord from the scope,
// FFT, trace, sparks) and its paint into an image at scale 1 and 2. Guards the paint that
// composites sky to sparks into its own canvas: about 1 ms and 3 ms; drawn with the framework's
// strokes and fills it took 2.9 ms and 5.9 ms, a sixth of a core during a chord.

#include "EditorBench.h"
#include "ui/widgets/Visualizer.h"

namespace
{
    using namespace editor_bench;

    void visualizerFrame (benchmark::State& state)
    {
        auto& processor = openEditor().processor;
        auto& visualizer = childOfMainView<ui::Visualizer>();

        // A second of a held chord, replayed into the scope 768 samples (16 ms) a frame.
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

        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) (1168 * scale), (int) (96 * scale), true);
        size_t position = 0;

        for (auto _ : state)
        {
            processor.scopeFifo.write (768).forEach ([&] (int index)
            {
                processor.scopeBuffer[(size_t) index] = chord[position];
                position = (position + 1) % chord.size();
            });
            visualizer.timerCallback();

            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            visualizer.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }

        state.counters["particles"] = (double) visualizer.getParticles().size();
        processor.keyboardState.allNotesOff (1);
    }
}

BENCHMARK (visualizerFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
