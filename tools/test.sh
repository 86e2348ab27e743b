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

# Every test runs once: a test that fails has found a fault, in the program or in itself, to be
# mended rather than run again until it passes. Editor tests that open a window note their names
# in a list (tests/ui/OnDesktop.h).
windowed="$PWD/$build/windowed-tests.txt"   # whole: each test runs in its own folder
rm -f "$windowed"
QUENVAR_WINDOWED_TESTS="$windowed" "${runner[@]}" ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

# Only a test with a window can tell one screen size from another: the display's real pointer
# rests at the screen's centre, over another part of the editor on each size, and reaches only
# windows. Those tests run again, each in a process of its own as above, on a 1920 x 1080 screen
# (xvfb-run's own is 1280 x 1024); the others would only repeat themselves. A new test joins by
# opening its window as they do. CTest takes them by number: a pattern of their names would
# outgrow its regular expressions.
[ -s "$windowed" ] || { echo "No editor test noted a window: the list for the second screen size is missing"; exit 1; }
windowed_numbers="$(ctest --test-dir "$build" -N | awk 'NR == FNR { windowed[$0] = 1; next }
    $1 == "Test" && ($3 in windowed) { gsub (/[#:]/, "", $2); printf ",%s", $2 }' "$windowed" -)"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -I "0,0,0$windowed_numbers"

tools/sanitize.sh
