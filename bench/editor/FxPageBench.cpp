// Effects page: the main view painted whole with the FX tab on at scale 1 and 2 (guards under
// 10 ms and 30 ms); the page's 33 ms tick when all three live displays change; and one whole
// frame of that tick: the tick, then the main view painted at scale 1 clipped to the regions the
// tick invalidated, as the window would repaint them (guard under 1 ms).

#include "EditorBench.h"
#include "ui/views/pages/FxPage.h"

namespace
{
    using namespace editor_bench;

    ui::FxPage& fxPageOf (ui::MainView& view)
    {
        for (auto* child : view.getChildren())
            if (auto* page = dynamic_cast<ui::FxPage*> (child))
                return *page;
        std::abort();
    }

    void fxPagePaint (benchmark::State& state)
    {
        auto& view = *openEditor().view;
        showTab (view, "FX");
        paintMainView (state);
        showTab (view, "Osc");
    }

    /** Makes every live display of the effects page show something else on each call, as
        playing would. */
    struct ChangingDisplays
    {
        explicit ChangingDisplays (TonvaleProcessor& p)
            : processor (p),
              drive (p.apvts.getRawParameterValue ("dist_drive")),
              fracture (p.apvts.getRawParameterValue ("frc_on"))
        {
        }

        ~ChangingDisplays() { EditorFeedTestAccess::setHeldNotes (processor.feed(), {}); }

        void next()
        {
            const bool odd = (++frame & 1) != 0;
            drive->store (odd ? 0.3f : 0.7f);
            fracture->store (odd ? 1.0f : 0.0f);
            EditorFeedTestAccess::setHeldNotes (processor.feed(), odd ? HeldNotes { { 67, 64, 60 }, 3 } : HeldNotes {});
        }

        TonvaleProcessor& processor;
        std::atomic<float>* drive;
        std::atomic<float>* fracture;
        int frame = 0;
    };

    void fxPageTick (benchmark::State& state)
    {
        auto& open = openEditor();
        showTab (*open.view, "FX");
        auto& page = fxPageOf (*open.view);
        ChangingDisplays displays (open.processor);

        for (auto _ : state)
        {
            displays.next();
            page.timerCallback();
        }

        showTab (*open.view, "Osc");
    }

    void fxPageTimerFrame (benchmark::State& state)
    {
        auto& open = openEditor();
        auto& view = *open.view;
        showTab (view, "FX");
        auto& page = fxPageOf (view);
        ChangingDisplays displays (open.processor);
        juce::Image image (juce::Image::ARGB, 1200, 840, true);
        juce::RectangleList<int> regions;
        for (const auto module : { tvl::FxModule::distortion, tvl::FxModule::fracture, tvl::FxModule::resonator })
            regions.add (page.getDisplayRegion (module) + page.getPosition());

        for (auto _ : state)
        {
            displays.next();
            page.timerCallback();

            juce::Graphics g (image);
            g.reduceClipRegion (regions);
            view.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (300, 180));
        }

        showTab (view, "Osc");
    }
}

BENCHMARK (fxPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (fxPageTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (fxPageTimerFrame)->Unit (benchmark::kMillisecond);
