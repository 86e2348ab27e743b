#!/usr/bin/env bash
# End-to-end test of the computer keys on the built application, on a private Xvfb display (no
# window manager, X's key auto-repeat on as the server starts it: 660 ms delay, 25 Hz) and a JACK
# server on the dummy driver. With the Init sine it checks that:
#   - G held 2.5 s from launch, nothing clicked, while X repeats it, sounds as one note: one
#     onset and no phase break, at 784 Hz (G5), and the output is silent soon after the key is
#     let go;
#   - after a knob's popup menu closes, by Escape or by a click away, the next key press plays;
#   - after a click chooses an item of a menu, a knob's "Reset to default" or Options > "Reset to
#     default state" (which rebuilds the editor), the window holds X's input focus again and a
#     key plays with the pointer outside the window. The click gives the menu the input focus,
#     and with no window manager nothing hands it back when the menu closes.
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
# The screen's corner lies beside the window, which opens away from it.
[ "$window_x" -gt 0 ] || [ "$window_y" -gt 0 ] || session_fail "the window covers the screen's corner"

probe_runs() { kill -0 "$probe_pid" 2>/dev/null; }
probe_records_or_ended() { jack_lsp -c Quenvar:out_1 2>/dev/null | grep -q quenvar_probe || ! probe_runs; }

# Starts the probe on the application's output for the given seconds in the background, writing
# its report to the given file, and returns once it records.
start_probe()
{
    local seconds="$1" report="$2"
    "$probe" Quenvar:out_1 "$seconds" >"$report" 2>&1 &
    probe_pid=$!
    session_wait_until 5 probe_records_or_ended && probe_runs && return 0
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
    session_holds "$(session_field "$report" rms) > 0.001" \
        && session_holds "$(session_field "$report" pitch) > $hz * 0.9856 && $(session_field "$report" pitch) < $hz * 1.0145"
}

# Holds H (A5, 880 Hz) for 1 s and fails unless it sounds once, for at least 0.4 s: the Init
# sine's 0.225 RMS over 0.4 s of the 2 s recording gives it an RMS of 0.1 (a whole note measured
# 0.16 to 0.19 with the server's xruns), while the 50 to 100 ms blip of a note cut short by the
# focus coming back stays near 0.05, often with a second onset. The reason names what came before.
expect_a5_after()
{
    local reason="$1" label="${1//[^a-z]/_}"
    start_probe 2.0 "$session_dir/$label"
    # The recording starts in silence, so the note's onset shows.
    sleep 0.3
    xdotool keydown h
    sleep 1.0
    xdotool keyup h
    finish_probe "$session_dir/$label"
    echo "A5 after $reason: $report"
    sounds_at "$report" 880 || session_fail "A5 did not sound after $reason"
    [ "$(session_field "$report" onsets)" = 1 ] || session_fail "A5 started $(session_field "$report" onsets) times after $reason"
    session_holds "$(session_field "$report" rms) > 0.1" || session_fail "A5 was cut short after $reason"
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
[ "$(session_field "$held" onsets)" = 1 ] || session_fail "the held G started $(session_field "$held" onsets) times, not once"
[ "$(session_field "$held" breaks)" = 0 ] || session_fail "the held G broke its phase $(session_field "$held" breaks) times: X's auto-repeat struck it again"

after="$("$probe" Quenvar:out_1 0.5)" || session_fail "could not record the application's output: $after"
echo "after the release: $after"
session_holds "$(session_field "$after" peak) < 0.0001" || session_fail "the note sounds on after its key was let go"

window_has_input_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$app_window" ]; }

# A knob's menu holds its name as a header row half again as tall as an item, "Reset to default"
# and a hint, inside a 2-pixel border: the middle of the second row lies two item heights below
# the border.
knob_reset_item() { echo $((2 + ($1 - 4) * 4 / 7)); }

# A right click on a knob opens its menu; closing it without a choice must leave the computer
# keys playing.
close_with_escape() { xdotool key Escape; }
close_with_click_away() { xdotool mousemove --sync "$empty_x" "$empty_y" click 1; }

for close in close_with_escape close_with_click_away; do
    session_open_menu "$knob_x" "$knob_y" 3 "a right click on a knob"
    "$close"
    session_wait_until 5 session_menu_gone || session_fail "the knob's menu did not close ($close)"
    expect_a5_after "the knob's menu closed ($close)"
done

session_open_menu "$knob_x" "$knob_y" 3 "a right click on a knob"
session_choose_in_menu knob_reset_item "the knob's menu"
session_wait_until 5 window_has_input_focus || session_fail "the window did not get the input focus back after a knob's menu item"
xdotool mousemove --sync 0 0
expect_a5_after "a knob's \"Reset to default\", the pointer outside the window"

session_reset_to_default_state
session_wait_until 5 window_has_input_focus || session_fail "the window did not get the input focus back after \"Reset to default state\""
xdotool mousemove --sync 0 0
expect_a5_after "\"Reset to default state\", the pointer outside the window"

echo "PASS: a held key sounded once and unbroken, its release ended it, and the keys played after menus, a chosen item and Reset"
