#!/usr/bin/env bash
# Installs what is missing, builds the synthesizer in Release and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh app

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUENVAR_BUILD_TESTS=OFF -DQUENVAR_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target Quenvar_Standalone

exec "$build/processor/Quenvar_artefacts/Release/Standalone/Quenvar" "$@"
