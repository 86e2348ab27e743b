// The editor's paint and tick costs on the message thread: milliseconds per paint, microseconds
// per tick. Method: one processor and editor for the run; a view is painted whole (every child,
// the cached background and the scan lines) into an image at pixel scale 1 and 2, as a full
// window repaint at 1200 x 840 and 2400 x 1680 would; the background cache is warm, as it is
// after the first frame. Each file of this folder measures one part of the editor and states
// its guards.

#include "EditorBench.h"

namespace editor_bench
{
    namespace
    {
        // Closed in main while the framework still runs: a static would outlive its display
        // connection, and the bar's pointing-hand cursor would be freed on a closed display.
        std::unique_ptr<OpenEditor> openOne;
        // Closed in main before the editor's processor: the knobs' attachments hold its tree.
        std::unique_ptr<KnobGrid> gridOne;
    }

    OpenEditor& openEditor()
    {
        if (openOne == nullptr)
            openOne = std::make_unique<OpenEditor>();
        return *openOne;
    }

    KnobGrid& knobGrid()
    {
        if (gridOne == nullptr)
            gridOne = std::make_unique<KnobGrid> (openEditor().processor);
        return *gridOne;
    }

    void paintMainView (benchmark::State& state)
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

    void showTab (ui::MainView& view, const juce::String& caption)
    {
        for (auto* child : view.getChildren())
            if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == caption)
                tab->setToggleState (true, juce::sendNotificationSync);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    editor_bench::gridOne.reset();
    editor_bench::openOne.reset();
    return 0;
}
