// Matrix page: its full paint with six routed slots (panel, 32 rows, 128 widgets) at scale 1
// and 2.

#include "EditorBench.h"
#include "ui/views/pages/MatrixView.h"

namespace
{
    using namespace editor_bench;

    // The routing and the image are set up before the timed loop, so only the painting is
    // measured.
    void matrixPagePaint (benchmark::State& state)
    {
        auto& processor = openEditor().processor;
        auto& matrix = childOfMainView<ui::MatrixView>();
        for (int slot = 0; slot < 6; ++slot)
        {
            // Ids count from 1 and slot from 0: slot 0 gives mod1 source 1 and destination 10,
            // slot 5 gives mod6 source 21 and destination 15.
            KnobGrid::set (processor, "mod" + juce::String (slot + 1) + "_src", (float) (1 + 4 * slot));
            KnobGrid::set (processor, "mod" + juce::String (slot + 1) + "_dst", (float) (10 + slot));
            KnobGrid::set (processor, "mod" + juce::String (slot + 1) + "_amt", 0.5f);
        }

        const auto scale = (float) state.range (0);
        // At scale 2 this is 2336 x 1040 pixels, matching the transform below.
        juce::Image image (juce::Image::ARGB, (int) (1168 * scale), (int) (520 * scale), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            // The Graphics is new in each pass, so the scale does not compound.
            g.addTransform (juce::AffineTransform::scale (scale));
            matrix.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (20, 40));
        }
    }
}

BENCHMARK (matrixPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
