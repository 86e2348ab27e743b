/*  Cost of building the built-in wavetable bank, which the first engine construction pays on
    the message thread before any audio: 169 frames of 11 inverse 2048-point transforms, 64
    forward 32768-point transforms and about 15 MB of new tables. The five tables are built on
    threads of their own, so the bank's figure is wall-clock time. Guards the start-up budget of
    100 ms (Release). The two transforms run alone beside it, so a regression can be placed in
    the FFT or in the work around it; on a virtual machine much of the rest is the first touch
    of the new table pages. Inputs are fixed. */

#include "engine/wavetable/Fft.h"
#include "engine/wavetable/WavetableBank.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
void buildBank (benchmark::State& state)
{
    for (auto _ : state)
    {
        tvl::WavetableBank bank;
        benchmark::DoNotOptimize (bank.tables.data());
    }
}

void transform (benchmark::State& state)
{
    const auto size = (size_t) state.range (0);
    std::vector<std::complex<double>> signal (size);

    for (size_t n = 0; n < size; ++n)
        signal[n] = { std::sin (0.1 * (double) n), 0.0 };

    for (auto _ : state)
    {
        auto a = signal;
        tvl::fft (a, state.range (1) != 0);
        benchmark::DoNotOptimize (a.data());
    }
}
}

BENCHMARK (buildBank)->UseRealTime()->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (transform)->ArgNames ({ "size", "inverse" })->Args ({ 2048, 1 })->Args ({ 32768, 0 })->Unit (benchmark::kMicrosecond);
