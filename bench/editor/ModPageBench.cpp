// Mod page: the main view painted whole with the Mod tab on at scale 1 and 2, a drawn six-point
// shape on LFO 1 (guards as the main view's); and the LFO editor's 33 ms frame (its timer step,
// then its paint at scale 1), idle (0) and with the points sent to the processor once, as every
// frame of a point drag does (1); guard under 2 ms for the frame.

#include "EditorBench.h"
#include "ui/views/pages/ModPage.h"

namespace
{
    using namespace editor_bench;

    const std::vector<TonvaleProcessor::LfoPoint> drawnShape { { 0.0f, -0.8f, 0.0f }, { 0.18f, 0.9f, -0.5f }, { 0.35f, 0.1f, 0.6f },
                                                               { 0.5f, 0.6f, 0.0f }, { 0.72f, -0.4f, -0.3f }, { 1.0f, -0.8f, 0.4f } };

    ui::ModPage& modPageWithDrawnShape()
    {
        auto& page = openEditor().view->getModPage();
        page.select (0);
        page.applyShape (drawnShape);
        openEditor().processor.lfoPhases[0] = 0.45f;
        return page;
    }

    void modPagePaint (benchmark::State& state)
    {
        auto& view = *openEditor().view;
        modPageWithDrawnShape();
        showTab (view, "Mod");
        paintMainView (state);
        showTab (view, "Osc");
    }

    void lfoEditorFrame (benchmark::State& state)
    {
        auto& lfoEditor = modPageWithDrawnShape().getLfoEditor();
        auto& processor = openEditor().processor;
        const bool dragging = state.range (0) != 0;
        juce::Image image (juce::Image::ARGB, lfoEditor.getWidth(), lfoEditor.getHeight(), true);

        for (auto _ : state)
        {
            if (dragging)
                processor.setLfoPoints (0, drawnShape);
            lfoEditor.timerCallback();
            juce::Graphics g (image);
            lfoEditor.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (280, 120));
        }
    }
}

BENCHMARK (modPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (lfoEditorFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
