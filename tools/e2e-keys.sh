#!/usr/bin/env bash
# End-to-end test of the computer keys on the built application, on a private Xvfb display (no
# window manager, X's key auto-repeat on as the server starts it: 660 ms delay, 25 Hz) and a JACK
# server on the dummy driver. With the Init sine it checks that:
#   - G held 2.5 s from launch, nothing clicked, while X repeats it, sounds as one note: one
#     onset and no phase break, at 784 Hz (G5), and the output is silent soon after the key is
#     let go;
#   - after a knob's popup menu closes, by Escape or by a click away, the next key press plays.
# Skips (exit code 77) only where Xvfb or jackd cannot start.
# Usage: tools/e2e-keys.sh path/to/Quenvar path/to/jack_probe
set -euo pipefail

app="$1"
probe="$2"

source "$(dirname "$0")/app-session.sh"

session_start_display_and_jack
session_start_app_on_jack "$app" 20

# Design positions: an empty spot on the visualizer, and oscillator A's Level knob.
empty_x=$((editor_x + 600)) empty_y=$((editor_y + 680))
knob_x=$((editor_x + 131)) knob_y=$((editor_y + 256))

# One figure of the probe's report: field "$report" pitch.
field()
{
    sed -n "s/.*\b$2=\([^ ]*\).*/\1/p" <<<"$1"
}

# Whether a comparison of decimal figures holds: holds "0.2 < 0.5".
holds()
{
    awk "BEGIN { exit !($1) }"
}

# Starts the probe on the application's output for the given seconds in the background, writing
# its report to the given file, and returns once it records.
start_probe()
{
    local seconds="$1" report="$2" _
    "$probe" Quenvar:out_1 "$seconds" >"$report" 2>&1 &
    probe_pid=$!
    for _ in $(seq 100); do
        jack_lsp -c Quenvar:out_1 2>/dev/null | grep -q quenvar_probe && return 0
        kill -0 "$probe_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill "$probe_pid" 2>/dev/null || true
    session_fail "the probe did not start recording: $(cat "$report")"
}

# Waits for the probe started last and sets report to what it printed.
finish_probe()
{
    wait "$probe_pid" || session_fail "could not record the application's output: $(cat "$1")"
    report="$(cat "$1")"
}

# Whether the report holds a tone at the given pitch, a quarter of a semitone either side.
sounds_at()
{
    local report="$1" hz="$2"
    holds "$(field "$report" rms) > 0.001" && holds "$(field "$report" pitch) > $hz * 0.9856 && $(field "$report" pitch) < $hz * 1.0145"
}

# Nothing is clicked first: at launch the window holds the focus, and the first key hands it to
# the keyboard.
start_probe 4.5 "$session_dir/held"
sleep 0.5
xdotool keydown g
sleep 2.5
xdotool keyup g
finish_probe "$session_dir/held"
held="$report"
echo "G held 2.5 s: $held"

sounds_at "$held" 784 || session_fail "G did not sound at 784 Hz"
[ "$(field "$held" onsets)" = 1 ] || session_fail "the held G started $(field "$held" onsets) times, not once"
[ "$(field "$held" breaks)" = 0 ] || session_fail "the held G broke its phase $(field "$held" breaks) times: X's auto-repeat struck it again"

after="$("$probe" Quenvar:out_1 0.5)" || session_fail "could not record the application's output: $after"
echo "after the release: $after"
holds "$(field "$after" peak) < 0.0001" || session_fail "the note sounds on after its key was let go"

# A right click on a knob opens its menu, a window the framework names "menu"; closing it must
# leave the computer keys playing.
menu_shows() { xdotool search --onlyvisible --name '^menu$' >/dev/null 2>&1; }
close_with_escape() { xdotool key Escape; }
close_with_click_away() { xdotool mousemove --sync "$empty_x" "$empty_y" click 1; }

for close in close_with_escape close_with_click_away; do
    xdotool mousemove --sync "$knob_x" "$knob_y" click 3
    sleep 0.5
    menu_shows || session_fail "a right click on a knob opened no menu"
    "$close"
    sleep 0.5
    ! menu_shows || session_fail "the knob's menu did not close ($close)"
    start_probe 1.5 "$session_dir/$close"
    sleep 0.3
    xdotool keydown h
    sleep 0.6
    xdotool keyup h
    finish_probe "$session_dir/$close"
    tapped="$report"
    echo "A5 after the menu ($close): $tapped"
    sounds_at "$tapped" 880 || session_fail "A5 did not sound after the knob's menu closed ($close)"
done

echo "PASS: a held key sounded once and unbroken, its release ended it, and the keys played after a menu"
