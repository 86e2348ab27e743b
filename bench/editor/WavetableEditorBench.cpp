// Wavetable editor: the open editor (oscillator A's "Harmonic Sweep", 32 frames, a middle frame
// current so both ghosts draw) painted whole into an image at scale 1 and 2 (guards under 10 ms
// and 30 ms); and one commit of a 256-frame table, the processor's band-limited rebuild
// included, as after every finished edit (reported, no guard: it runs once per gesture).

#include "EditorBench.h"
#include "engine/wavetable/WavetableEditing.h"
#include "ui/views/WavetableEditor.h"

namespace
{
    using namespace editor_bench;

    ui::WavetableEditor& tableEditorOnASweep()
    {
        auto& open = openEditor();
        KnobGrid::set (open.processor, "osc_a_table", 1.0f);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        open.processor.processBlock (buffer, midi);   // the engine reads the table choice per block

        open.view->openTableEditor (0);
        auto& tableEditor = open.view->getTableEditor();
        tableEditor.selectFrame (12);
        return tableEditor;
    }

    void tableEditorPaint (benchmark::State& state)
    {
        auto& tableEditor = tableEditorOnASweep();
        paintWhole (state, tableEditor);
        openEditor().view->closeTableEditor();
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
        open.view->closeTableEditor();
    }
}

BENCHMARK (tableEditorPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (tableEditorCommit256)->Unit (benchmark::kMillisecond);
