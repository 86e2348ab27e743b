#!/usr/bin/env bash
# End-to-end test of the built application: on a private Xvfb display and a JACK server on the
# dummy driver, it starts Quenvar with a fresh home folder set to JACK, holds the A above middle C
# on the on-screen keyboard with the mouse, records the output with our JACK probe and checks the
# note is finite, audible and at 440 Hz; it checks the output is silent before the click, then
# closes the window with its close button and checks the settings file kept the state.
# Skips (exit code 77) only where Xvfb or jackd cannot start, and fails there under CI.
# Usage: tools/e2e-app.sh path/to/Quenvar path/to/jack_probe
set -euo pipefail

app="$1"
probe="$2"

source "$(dirname "$0")/app-session.sh"

session_start_display_and_jack
session_start_app_on_jack "$app" 20
before="$("$probe" Quenvar:out_1 0.5)" || session_fail "could not record the application's output: $before"
echo "before the click: $before"
session_holds "$(session_field "$before" peak) < 0.0001" || session_fail "the output is not silent before a key is played"

held="$(session_record_held_note "$probe" 69 1.5)"
echo "A4 held: $held"

[ "$(session_field "$held" finite)" = 1 ] || session_fail "the note holds a sample that is not finite"
session_holds "$(session_field "$held" rms) > 0.001" || session_fail "the note is silent (below -60 dBFS RMS)"
# A quarter of a semitone either side: the engine's tuning is exact, the estimate is not.
pitch="$(session_field "$held" pitch)"
session_holds "$pitch > 433.7 && $pitch < 446.4" || session_fail "the note sounds at $pitch Hz, not 440 Hz"

session_close_app

settings="$HOME/.config/Quenvar.settings"
grep -q 'name="filterState" val="[A-Za-z0-9+/.]' "$settings" || session_fail "no saved state in $settings"
grep -q 'deviceType="JACK"' "$settings" || session_fail "the JACK device setting was not kept in $settings"

echo "PASS: A4 played through JACK at $pitch Hz, the window closed and the state was saved"
