// The editor's paint and tick costs on the message thread: milliseconds per paint, microseconds per tick.
// Method: one processor and editor; the main view is painted whole (every child, the cached
// background and the scan lines) into an image at pixel scale 1 and 2, as a full window repaint
// at 1200 x 840 and 2400 x 1680 would; the background cache is warm, as it is after the first
// frame. The tick is the main view's 33 ms timer callback.
// The browser's filter runs over the factory presets plus 200 user presets with a search text,
// as on every key typed into the search box.
// Guards: a full repaint under 8 ms at scale 1 and 25 ms at scale 2, the tick under 0.2 ms, the
// filter under 2 ms.

#include "processor/PluginProcessor.h"
#include "ui/views/MainView.h"
#include "ui/views/PresetFilter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    struct OpenEditor
    {
        OpenEditor()
        {
            processor.setPlayConfigDetails (0, 2, 48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
            editor.reset (processor.createEditorIfNeeded());

            for (auto* child : editor->getChildren())
                if (auto* found = dynamic_cast<ui::MainView*> (child))
                    view = found;
        }

        ~OpenEditor()
        {
            processor.editorBeingDeleted (editor.get());
        }

        TonvaleProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        ui::MainView* view = nullptr;
    };

    // Closed in main while the framework still runs: a static would outlive its display
    // connection, and the bar's pointing-hand cursor would be freed on a closed display.
    std::unique_ptr<OpenEditor> openOne;

    OpenEditor& openEditor()
    {
        if (openOne == nullptr)
            openOne = std::make_unique<OpenEditor>();
        return *openOne;
    }

    void mainViewPaint (benchmark::State& state)
    {
        auto& view = *openEditor().view;
        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) (1200 * scale), (int) (840 * scale), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            view.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (600, 420));
        }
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

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    openOne.reset();
    return 0;
}
