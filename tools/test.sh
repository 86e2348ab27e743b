#!/usr/bin/env bash
# Installs what is missing, builds everything (library, tests, benchmarks, application) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"

# Editor tests need a display; CI has none.
runner=()
if [ -z "${DISPLAY:-}" ]; then
    runner=(xvfb-run -a)
fi

"${runner[@]}" ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
