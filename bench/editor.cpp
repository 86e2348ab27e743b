// The editor's paint and tick costs on the message thread: milliseconds per paint, microseconds per tick.
// Method: one processor and editor; the main view is painted whole (every child, the cached
// background and the scan lines) into an image at pixel scale 1 and 2, as a full window repaint
// at 1200 x 840 and 2400 x 1680 would; the background cache is warm, as it is after the first
// frame. The tick is the main view's 33 ms timer callback.
// The browser's filter runs over the factory presets plus 200 user presets with a search text,
// as on every key typed into the search box.
// Knobs: 1 or 100 knobs of 62 x 62 (every modulation destination, then Master and Glide; all 32
// slots routed, so 32 knobs draw an arc) painted into an image at scale 1; and the tick's
// modulation refresh over the 100 knobs when nothing changed, whose "repaints" counter (repaint
// requests per tick) must stay 0; and the same tick with live modulation (every published offset
// moves each tick, as under a running LFO), whose "repaints" counter must stay at the 32 routed
// knobs, the unrouted ones never repainting.
// Generate: one whole request of the generate flow (generate, render and measure the phrase and
// the held triad, load as an undo step) for each category, genre "House", a fixed seed; the
// categories' phrases differ in length, the longest (FX, 3 s of note) costs most.
// Arp page: the main view painted whole with the Arp page shown, a full trail of 32 steps and a
// held chord lighting a pad, at scale 1 and 2; and one idle tick of the step and chord views
// together, whose "repaints" counter must stay 0.
// Guards: a full repaint under 8 ms at scale 1 and 25 ms at scale 2, the tick under 0.2 ms, the
// filter under 2 ms, the live tick under 0.5 ms, the longest generate request under 150 ms (it
// holds the message thread).
// Effects page: the main view painted whole with the FX tab on at scale 1 and 2 (guards under
// 10 ms and 30 ms); the page's 33 ms tick when all three live displays change; and one whole
// frame of that tick: the tick, then the main view painted at scale 1 clipped to the regions the
// tick invalidated, as the window would repaint them (guard under 1 ms).
// Wavetable editor: the open editor (oscillator A's "Harmonic Sweep", 32 frames, a middle frame
// current so both ghosts draw) painted whole into an image at scale 1 and 2; and one commit of a
// 256-frame table, the processor's band-limited rebuild included, as after every finished edit
// (guards: the paint under 10 ms at scale 1 and 30 ms at scale 2; the commit is reported).

#include "../tests/ui/RepaintCounter.h"
#include "engine/ModSource.h"
#include "engine/wavetable/WavetableEditing.h"
#include "params/ModDestinations.h"
#include "processor/PluginProcessor.h"
#include "ui/views/GenerateFlow.h"
#include "ui/views/MainView.h"
#include "ui/views/PresetFilter.h"
#include "ui/views/WavetableEditor.h"
#include "ui/views/pages/FxPage.h"
#include "ui/views/pages/ArpPage.h"
#include "ui/widgets/Knob.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

    /** 100 knobs in a grid of ten by ten, the first 32 destinations modulated. */
    struct KnobGrid
    {
        explicit KnobGrid (TonvaleProcessor& processor)
        {
            std::vector<int> params (tvl::modDestinations().begin() + 1, tvl::modDestinations().end());
            params.push_back (tvl::GlobalParam::master);
            params.push_back (tvl::GlobalParam::glide);

            for (int slot = 0; slot < tvl::kNumModSlots; ++slot)
            {
                const auto prefix = "mod" + juce::String (slot + 1) + "_";
                set (processor, prefix + "src", (float) tvl::ModSource::lfo1 + (float) (slot % 8));
                set (processor, prefix + "dst", (float) (slot + 1));
                set (processor, prefix + "amt", 0.4f);
            }

            host.setSize (620, 620);
            for (size_t i = 0; i < params.size(); ++i)
            {
                auto& knob = *knobs.emplace_back (std::make_unique<ui::Knob> (processor.apvts, params[i], juce::String()));
                knob.setBounds (62 * (int) (i % 10), 62 * (int) (i / 10), 62, 62);
                host.addAndMakeVisible (knob);
                list.push_back (&knob);
            }

            ui::refreshModulation (list, processor.modValues, 0);
        }

        static void set (TonvaleProcessor& processor, const juce::String& id, float plain)
        {
            auto* parameter = processor.apvts.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
        }

        juce::Component host;
        std::vector<std::unique_ptr<ui::Knob>> knobs;
        std::vector<ui::Knob*> list;
    };

    // Closed in main before the editor's processor: the knobs' attachments hold its tree.
    std::unique_ptr<KnobGrid> gridOne;

    KnobGrid& knobGrid()
    {
        if (gridOne == nullptr)
            gridOne = std::make_unique<KnobGrid> (openEditor().processor);
        return *gridOne;
    }

    void knobsPaint (benchmark::State& state)
    {
        auto& grid = knobGrid();
        const auto count = (size_t) state.range (0);
        juce::Image image (juce::Image::ARGB, 620, 620, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            for (size_t i = 0; i < count; ++i)
            {
                juce::Graphics::ScopedSaveState saved (g);
                g.setOrigin (grid.list[i]->getPosition());
                grid.list[i]->paintEntireComponent (g, true);
            }
            benchmark::DoNotOptimize (image.getPixelAt (31, 31));
        }
    }

    /** Counts the repaints of the grid's knobs while it lives, and reports them per iteration. */
    struct GridRepaints
    {
        GridRepaints (KnobGrid& g, benchmark::State& s) : grid (g), state (s)
        {
            for (auto* knob : grid.list)
                counters.push_back (&RepaintCounter::install (*knob));
        }

        ~GridRepaints()
        {
            int repaints = 0;
            for (auto* counter : counters)
                repaints += counter->count;
            state.counters["repaints"] = benchmark::Counter ((double) repaints, benchmark::Counter::kAvgIterations);

            for (auto* knob : grid.list)
                knob->setCachedComponentImage (nullptr);
        }

        KnobGrid& grid;
        benchmark::State& state;
        std::vector<RepaintCounter*> counters;
    };

    void knobsTickUnchanged (benchmark::State& state)
    {
        auto& grid = knobGrid();
        auto& modValues = openEditor().processor.modValues;
        const GridRepaints repaints (grid, state);

        for (auto _ : state)
            ui::refreshModulation (grid.list, modValues, 0);
    }

    void knobsTickLive (benchmark::State& state)
    {
        auto& grid = knobGrid();
        auto& modValues = openEditor().processor.modValues;

        {
            const GridRepaints repaints (grid, state);
            float offset = 0.0f;
            for (auto _ : state)
            {
                offset = offset > 0.5f ? 0.0f : offset + 0.01f;
                for (auto* knob : grid.list)
                    modValues[(size_t) knob->getParamIndex()].store (offset, std::memory_order_relaxed);
                ui::refreshModulation (grid.list, modValues, 0);
            }
        }

        for (auto& value : modValues)
            value.store (0.0f, std::memory_order_relaxed);
    }

    /** Paints component whole into an image at the pixel scale of the state's argument. */
    void paintWhole (benchmark::State& state, juce::Component& component)
    {
        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) ((float) component.getWidth() * scale),
                           (int) ((float) component.getHeight() * scale), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            component.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2));
        }
    }

    void mainViewPaint (benchmark::State& state)
    {
        paintWhole (state, *openEditor().view);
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

    ui::WavetableEditor& tableEditorOnASweep()
    {
        auto& open = openEditor();
        auto* table = open.processor.apvts.getParameter ("osc_a_table");
        table->setValueNotifyingHost (table->convertTo0to1 (1.0f));
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        open.processor.processBlock (buffer, midi);

        open.view->openTableEditor (0);
        auto& tableEditor = open.view->getTableEditor();
        tableEditor.selectFrame (12);
        return tableEditor;
    }

    void tableEditorPaint (benchmark::State& state)
    {
        paintWhole (state, tableEditorOnASweep());
    }

    void tableEditorCommit256 (benchmark::State& state)
    {
        auto& open = openEditor();
        tvl::WavetableData table { "Long", {} };
        for (int k = 0; k < 256; ++k)
            table.frames.push_back (tvl::wtimport::fromHarmonics ({ 1.0f, (float) k / 256.0f, 0.25f }));

        open.processor.setUserTable (0, table);
        open.view->openTableEditor (0);
        auto& tableEditor = open.view->getTableEditor();

        for (auto _ : state)
            tableEditor.commit();

        state.counters["frames"] = (double) tableEditor.getTable().frames.size();
    }

    void generateRequest (benchmark::State& state)
    {
        auto& processor = openEditor().processor;
        const auto& category = tvl::Generator::categories()[(size_t) state.range (0)];
        state.SetLabel (category);

        for (auto _ : state)
            ui::generateAndLoad (processor, "House", juce::String (category), 1234u);
    }
}

namespace
{
    /** Turns the tab with caption on, as a click would. */
    void showTab (ui::MainView& view, const juce::String& caption)
    {
        for (auto* child : view.getChildren())
            if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == caption)
                tab->setToggleState (true, juce::sendNotificationSync);
    }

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
        mainViewPaint (state);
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

        ~ChangingDisplays() { processor.heldNoteCount.store (0); }

        void next()
        {
            const bool odd = (++frame & 1) != 0;
            drive->store (odd ? 0.3f : 0.7f);
            fracture->store (odd ? 1.0f : 0.0f);
            processor.heldNoteCount.store (odd ? 3 : 0);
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

    /** An editor of its own with the Arp page shown, 32 steps in the trail and C, E and G held. */
    struct ArpPageShown : OpenEditor
    {
        ArpPageShown()
        {
            for (auto* child : view->getChildren())
            {
                if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == "Arp")
                    tab->setToggleState (true, juce::dontSendNotification);
                if (auto* found = dynamic_cast<ui::ArpPage*> (child))
                    page = found;
            }

            view->showPage (3);
            juce::AudioBuffer<float> buffer (2, 512);

            for (int step = 0; step < 32; ++step)
            {
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + step, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + step), 400);
                processor.processBlock (buffer, midi);
                page->getArpView().timerCallback();
            }

            for (int note : { 60, 64, 67 })
                processor.keyboardState.noteOn (1, note, 0.8f);

            juce::MidiBuffer none;
            processor.processBlock (buffer, none);
            page->getArpView().timerCallback();
            page->getChordView().timerCallback();
        }

        ui::ArpPage* page = nullptr;
    };

    void arpPagePaint (benchmark::State& state)
    {
        ArpPageShown shown;
        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) (1200 * scale), (int) (840 * scale), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            shown.view->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (600, 420));
        }
    }

    void arpViewsTickIdle (benchmark::State& state)
    {
        ArpPageShown shown;
        auto& arpView = shown.page->getArpView();
        auto& chordView = shown.page->getChordView();
        auto& arpRepaints = RepaintCounter::install (arpView);
        auto& chordRepaints = RepaintCounter::install (chordView);

        for (auto _ : state)
        {
            arpView.timerCallback();
            chordView.timerCallback();
        }

        state.counters["repaints"] = benchmark::Counter ((double) (arpRepaints.count + chordRepaints.count), benchmark::Counter::kAvgIterations);
        arpView.setCachedComponentImage (nullptr);
        chordView.setCachedComponentImage (nullptr);
    }
}

BENCHMARK (mainViewPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (mainViewTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (browserFilter)->Unit (benchmark::kMillisecond);
BENCHMARK (knobsPaint)->Arg (1)->Arg (100)->Unit (benchmark::kMillisecond);
BENCHMARK (knobsTickUnchanged)->Unit (benchmark::kMicrosecond);
BENCHMARK (knobsTickLive)->Unit (benchmark::kMicrosecond);
BENCHMARK (fxPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (fxPageTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (fxPageTimerFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (generateRequest)->DenseRange (1, 10)->Unit (benchmark::kMillisecond);
BENCHMARK (arpPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (arpViewsTickIdle)->Unit (benchmark::kMicrosecond);
BENCHMARK (tableEditorPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (tableEditorCommit256)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gridOne.reset();
    openOne.reset();
    return 0;
}
