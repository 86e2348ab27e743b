#!/usr/bin/env bash
# Smoke test of the built application: starts it with a fresh home folder (no audio or MIDI device
# needed), checks that it is still running after a few seconds, asks it to quit with SIGINT (as
# Ctrl+C in its terminal does) and checks that it exits cleanly within a bounded time and leaves its
# settings file with the window position and the sound.
# Usage: tools/smoke-app.sh path/to/Quenvar
set -euo pipefail

app="$1"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a "$0" "$@"
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" "$app" &
pid=$!

sleep 5

if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && rc=0 || rc=$?
    echo "FAIL: the application ended on its own during start-up (exit code $rc)"
    exit 1
fi

# SIGINT quits the way the window's close button does, storing the sound.
kill -INT "$pid"

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "FAIL: the application did not quit within 10 seconds"
    exit 1
fi

wait "$pid" && rc=0 || rc=$?

if [ "$rc" -ne 0 ]; then
    echo "FAIL: the application exited with code $rc"
    exit 1
fi

settings="$home/.config/Quenvar.settings"

if ! grep -q 'name="windowX"' "$settings" 2>/dev/null; then
    echo "FAIL: no window position in $settings"
    exit 1
fi

if ! grep -q 'name="filterState" val="[0-9]*\.[A-Za-z0-9+.]' "$settings"; then
    echo "FAIL: no saved sound in $settings"
    exit 1
fi

echo "PASS: started, showed its window, quit cleanly on SIGINT and kept the window position and the sound"
