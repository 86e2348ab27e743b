// Osc page: the page alone (1168 x 520, every panel, knob and display) painted whole into an image
// at scale 1 and 2, with all three oscillators and both filters on and a chord held, so the
// wavetable displays draw their lit frame and running dot. Guards: under 10 ms and 30 ms.

#include "EditorBench.h"
#include "ui/views/pages/OscPage.h"

namespace
{
    using namespace editor_bench;

    void oscPagePaint (benchmark::State& state)
    {
        auto& open = openEditor();
        auto& processor = open.processor;

        for (const char* id : { "osc_b_on", "osc_c_on", "flt2_on" })
            KnobGrid::set (processor, id, 1.0f);

        KnobGrid::set (processor, "osc_b_table", 1.0f);
        KnobGrid::set (processor, "osc_c_table", 3.0f);

        for (int note : { 48, 55, 60, 64 })
            processor.keyboardState.noteOn (1, note, 0.8f);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 20; ++block)
            processor.processBlock (buffer, midi);

        auto& page = childOfMainView<ui::OscPage>();
        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) (1168 * scale), (int) (520 * scale), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            page.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (100, 100));
        }

        processor.keyboardState.allNotesOff (1);
    }
}

BENCHMARK (oscPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
