#pragma once

// Shared by the editor benchmarks: one processor and editor for the whole run, a grid of knobs,
// and the main view's full paint that the page benchmarks reuse with their tab on.

#include "engine/ModSource.h"
#include "params/ModDestinations.h"
#include "processor/PluginProcessor.h"
#include "tests/support/EditorFeedTestAccess.h"
#include "ui/views/MainView.h"
#include "ui/widgets/Knob.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace editor_bench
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

    /** The run's processor and editor, opened on first use and closed at the end of main. */
    OpenEditor& openEditor();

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

            ui::refreshModulation (list, processor.feed(), tvl::ModSource::none);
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

    /** The run's knob grid on openEditor()'s processor, built on first use. */
    KnobGrid& knobGrid();

    /** Paints component whole into an image at scale state.range (0), once per iteration. */
    void paintWhole (benchmark::State& state, juce::Component& component);

    /** Paints the main view whole into an image at scale state.range (0), once per iteration. */
    void paintMainView (benchmark::State& state);

    /** Turns the tab with caption on, as a click would. */
    void showTab (ui::MainView& view, const juce::String& caption);

    template <typename Child>
    Child& childOfMainView()
    {
        for (auto* child : openEditor().view->getChildren())
            if (auto* found = dynamic_cast<Child*> (child))
                return *found;
        std::abort();
    }
}
