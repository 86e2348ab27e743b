#!/usr/bin/env bash
# Runs every test suite once under AddressSanitizer with UndefinedBehaviorSanitizer, the tests
# that share a processor or engine between threads under ThreadSanitizer, and each fuzz target for
# a bounded time from its seed corpus. Called by tools/test.sh after the normal suites.
set -euo pipefail
cd "$(dirname "$0")/.."

# The fuzz build is compiled for AVX2 (see the top-level CMakeLists.txt) and needs clang. Under CI
# a run that cannot happen fails: CI installs clang, and a skip there would go unseen.
missing=()
for compiler in clang-14 clang++-14; do
    command -v "$compiler" > /dev/null || missing+=("$compiler is not installed (tools/install-deps.sh test installs it)")
done
grep -qw avx2 /proc/cpuinfo || missing+=("the processor lacks AVX2")
if [ "${#missing[@]}" -gt 0 ]; then
    reasons="$(printf '%s; ' "${missing[@]}")"
    reasons="${reasons%; }"
    if [ "${CI:-}" = true ]; then
        echo "Sanitizer and fuzz runs cannot run under CI: $reasons"
        exit 1
    fi
    echo "Sanitizer and fuzz runs skipped: $reasons"
    exit 0
fi

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
runner=()
if [ -z "${DISPLAY:-}" ]; then
    runner=(xvfb-run -a)
fi

# The instrumented trees compile at -O1: code generation is most of their build time, and what
# they test does not depend on the optimiser.
light_optimisation=(-DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG")

# One clang tree serves both: every module carries the fuzzer's coverage and both sanitizers, and
# the suites are linked without the fuzzer's main. Line tables only, for readable reports at a
# fraction of full debug information's build time.
asan=build/sanitize
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=Release "${light_optimisation[@]}" \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS=-gline-tables-only -DCMAKE_CXX_FLAGS=-gline-tables-only \
    -DQUENVAR_FUZZ=ON -DQUENVAR_BUILD_BENCHMARKS=OFF > /dev/null
fuzz_targets=(state_document marks_file audio_import drawn_shapes settings_file)
cmake --build "$asan" -j"$jobs" --target params_tests engine_tests generator_tests processor_tests app_tests ui_tests \
    "${fuzz_targets[@]/#/fuzz_}"

# The framework keeps a few process-wide objects until exit, which the leak checker would report;
# its own leak detector covers our classes.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1
# The application tests drive the normal build's application; this tree builds only the suites.
# The editor tests wait for the events they need, not for a time, so the sanitizers' slowness
# costs them time but no failures.
"${runner[@]}" tools/run-suites.sh "$jobs" "$asan"/tests/{params,engine,generator,processor,app,ui}_tests

# One target per core at a time, each for a minute of its own.
fuzz_for_a_minute()
{
    local target="$1"
    local found="$asan/fuzz-found/$target"
    mkdir -p "$found"
    # A decoded audio file may take seconds under the sanitizers; anything slower is a finding.
    local status=0
    # A finding's input is kept beside the target's corpus, never in the working folder.
    "$asan/tests/fuzz/fuzz_$target" -max_total_time=60 -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$found-" "$found" "tests/fuzz/corpus/$target" >"$found.log" 2>&1 || status=$?
    echo "fuzz_$target:"
    tail -n 12 "$found.log"
    return "$status"
}

fuzz_status=0
running=0
for target in "${fuzz_targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || fuzz_status=1
        running=$((running - 1))
    fi
    fuzz_for_a_minute "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || fuzz_status=1
    running=$((running - 1))
done
[ "$fuzz_status" -eq 0 ] || { echo "A fuzz target found a failure (its input is in $asan/fuzz-found)"; exit 1; }

tsan=build/tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=Release "${light_optimisation[@]}" -DQUENVAR_THREAD_SANITIZER=ON -DQUENVAR_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$tsan" -j"$jobs" --target thread_tests

export TSAN_OPTIONS=halt_on_error=1
"${runner[@]}" "$tsan/tests/thread_tests" --gtest_brief=1 --gtest_filter='ParamTable.FirstLookupFromTwoThreadsAgrees:EffectsRackOrder.*:EngineTables.*:WholeLoad.*:ConcurrentUse.*:FxReorderStress.*:ModPageTest.RandPressedFasterThanTheAudioBlocksNeverDisturbsTheRenderingThread'
