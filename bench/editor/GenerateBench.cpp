// Generate: one whole request of the generate flow (generate, render and measure the phrase and
// the held triad, load as an undo step) for each category, genre "House", a fixed seed; the
// categories' phrases differ in length. Guard: the longest under 150 ms (it holds the message
// thread).

#include "EditorBench.h"
#include "generator/Generator.h"
#include "ui/views/GenerateFlow.h"

namespace
{
    using namespace editor_bench;

    void generateRequest (benchmark::State& state)
    {
        auto& processor = openEditor().processor;
        const auto& category = tvl::Generator::categories()[(size_t) state.range (0)];
        state.SetLabel (category);

        for (auto _ : state)
            ui::generateAndLoad (processor, "House", juce::String (category), 1234u);
    }
}

BENCHMARK (generateRequest)->DenseRange (1, 10)->Unit (benchmark::kMillisecond);
