#!/usr/bin/env bash
# Runs whole test executables side by side, each split into shards of one process apiece: under
# the sanitizers, a process per test spent more time starting the framework and building the
# wavetable bank than testing. Every test runs once, as in the normal run: a failure is a fault to
# mend, never a reason to run the test again. A shard that ends without its summary (a sanitizer
# report aborts it) shows its last lines.
# Usage: tools/run-suites.sh shards suite_executable...
set -uo pipefail

shards="$1"
shift
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

declare -A shard_pids
for suite in "$@"; do
    name="$(basename "$suite")"
    for index in $(seq 0 $((shards - 1))); do
        GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$index" "$suite" >"$logs/$name.$index.log" 2>&1 &
        shard_pids["$name.$index"]=$!
    done
done

status=0
for shard in "${!shard_pids[@]}"; do
    wait "${shard_pids[$shard]}" && continue
    status=1
    log="$logs/$shard.log"
    if grep -q '^\[==========\] .* ran\.' "$log"; then
        # Only the failed tests' own lines: the whole shard's log would bury them.
        echo "FAILED in $shard:"
        awk '/^\[ RUN      \]/ { block = $0; next }
             /^\[       OK \]/ { block = ""; next }
             /^\[  FAILED  \] .*\(/ { print block; print; block = ""; next }
             block != "" { block = block "\n" $0 }' "$log" | tail -n 200
    else
        echo "FAILED: $shard ended before its summary; its last lines:"
        tail -n 80 "$log"
    fi
done

for suite in "$@"; do
    name="$(basename "$suite")"
    total=0
    for index in $(seq 0 $((shards - 1))); do
        ran="$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$logs/$name.$index.log")"
        total=$((total + ${ran:-0}))
    done
    echo "$name: $total tests run in $shards shards"
done

exit "$status"
