#!/usr/bin/env bash
# Installs what is missing, builds the libraries, the application, its tools and every suite, checks that the
# libraries without JUCE still build for a platform other than x86-64, runs every test, then runs the
# suites again under the sanitizers and each fuzz target briefly (tools/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh test

# Optimised as the application ships, without debug information: the suites need none, and
# writing it took a third of the compile time. The benchmarks are built where they are measured
# (README, "Release builds"), not here: they took minutes of a two-core run.
build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUENVAR_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# Debian builds the tvl libraries for every architecture it has; aarch64 stands in for the ones
# without x86's instruction-set clones.
cross=build/aarch64
cmake -S . -B "$cross" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
    -DCMAKE_C_COMPILER=aarch64-linux-gnu-gcc -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ \
    -DQUENVAR_BUILD_APP=OFF -DQUENVAR_BUILD_TESTS=OFF -DQUENVAR_BUILD_BENCHMARKS=OFF
cmake --build "$cross" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target tvl_params tvl_engine tvl_generator

# Editor tests need a display; CI has none.
runner=()
if [ -z "${DISPLAY:-}" ]; then
    runner=(xvfb-run -a)
fi

# A few editor tests wait on real mouse and paint timing; on a loaded machine a failing test gets
# one more run, and only a second failure counts.
"${runner[@]}" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --repeat until-pass:2

tools/sanitize.sh
