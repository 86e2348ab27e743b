#!/usr/bin/env bash
# Runs whole test executables side by side, each split into shards of one process apiece: under
# the sanitizers, a process per test spent more time starting the framework and building the
# wavetable bank than testing. A failed test gets one more run on its own afterwards, as CTest's
# --repeat until-pass:2 gives it in the normal run; a shard that ends without its summary (a
# sanitizer report aborts it) fails at once.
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
declare -A retries
for shard in "${!shard_pids[@]}"; do
    wait "${shard_pids[$shard]}"
    log="$logs/$shard.log"
    if ! grep -q '^\[==========\] .* ran\.' "$log"; then
        echo "FAILED: $shard ended before its summary; its last lines:"
        tail -n 80 "$log"
        status=1
        continue
    fi
    name="${shard%.*}"
    # gtest lists each failed test once more under its summary: "[  FAILED  ] Suite.Test".
    for failed in $(sed -n 's/^\[  FAILED  \] \([A-Za-z_][A-Za-z0-9_/]*\.[A-Za-z0-9_/]*\)$/\1/p' "$log"); do
        retries["$name"]+="${retries[$name]:+:}$failed"
    done
done

for suite in "$@"; do
    name="$(basename "$suite")"
    [ -n "${retries[$name]:-}" ] || continue
    echo "$name: running again on their own: ${retries[$name]}"
    if ! "$suite" --gtest_filter="${retries[$name]}" >"$logs/$name.again.log" 2>&1; then
        echo "FAILED twice in $name:"
        grep -v '^\[       OK \]\|^\[ RUN      \]' "$logs/$name.again.log" | tail -n 120
        status=1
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
