#!/usr/bin/env bash
# End-to-end test that the undo history starts at the sound the application restored. On a
# private Xvfb display and a JACK server on the dummy driver, with a fresh home folder, it loads a
# preset through the browser with the mouse and closes the application, starts it again and
# checks that Undo is drawn disabled and that a click on it leaves the sound as it was; then that
# after Options > "Reset to default state" Undo is drawn disabled again, and that a preset loaded
# through the browser lights it (so the pictures tell a lit Undo from a dim one).
# Skips (exit code 77) only where Xvfb or jackd cannot start.
# Usage: tools/e2e-undo.sh path/to/Quenvar path/to/jack_probe path/to/window_grab
set -euo pipefail

app="$1"
probe="$2"
grab="$3"

source "$(dirname "$0")/app-session.sh"

session_start_display_and_jack

# The Undo button's design area.
undo_left=876 undo_top=20 undo_width=44 undo_height=26

# Keeps the pixels of the Undo button in the given file.
grab_undo_into()
{
    "$grab" grab "$app_window" $((editor_x - window_x + undo_left)) $((editor_y - window_y + undo_top)) "$undo_width" "$undo_height" "$1"
}

# Whether the Undo button still shows what the given picture holds; else keeps what it shows now.
undo_unchanged_since()
{
    local picture="$1"
    grab_undo_into "$session_dir/undo_again.ppm"
    [ "$("$grab" differ "$picture" "$session_dir/undo_again.ppm")" -le 4 ] && return 0
    mv "$session_dir/undo_again.ppm" "$picture"
    return 1
}

# Keeps the pixels of the Undo button in the given file once two looks agree; the mouse is moved
# off the window first, so no hover lights it.
grab_undo()
{
    local picture="$1"
    xdotool mousemove --sync 0 0
    grab_undo_into "$picture"
    session_wait_until 5 undo_unchanged_since "$picture" || session_fail "the Undo button did not settle within 5 s"
}

# Whether Undo is drawn lit, against its given dim picture: its caption at full strength differs
# from one at 40 % opacity in dozens of pixels past the tool's tolerance (87 at the fewest seen),
# the same look in none.
undo_lit_against()
{
    local dim="$1"
    grab_undo "$session_dir/undo_now.ppm"
    [ "$("$grab" differ "$dim" "$session_dir/undo_now.ppm")" -ge 40 ]
}

# Two recordings of A4 sound alike: the same pitch within 1 % (presets detune, the estimate
# wanders) and a level within 3.5 dB (a preset's LFOs and random start phases move it).
sounds_alike()
{
    local a="$1" b="$2"
    session_holds "$(session_field "$a" pitch) * 1.01 >= $(session_field "$b" pitch) && $(session_field "$b" pitch) * 1.01 >= $(session_field "$a" pitch) \
                   && $(session_field "$a" rms) * 1.5 >= $(session_field "$b" rms) && $(session_field "$b" rms) * 1.5 >= $(session_field "$a" rms)"
}

session_start_app_on_jack "$app" 30
session_grab_name_area "$grab" "$session_dir/shown_init.ppm"
init_sound="$(session_record_held_note "$probe" 69 1.0)"
echo "Init, A4: $init_sound"

session_load_preset_row 0
session_grab_name_area "$grab" "$session_dir/shown_loaded.ppm"
session_name_area_shows "$grab" "$session_dir/shown_init.ppm" && session_fail "the preset bar still shows Init after a load"
loaded_sound="$(session_record_held_note "$probe" 69 1.0)"
echo "preset loaded, A4: $loaded_sound"
sounds_alike "$loaded_sound" "$init_sound" && session_fail "the loaded preset sounds like Init, so an undo to Init would go unheard"
session_close_app

session_start_app_on_jack "$app" 30
session_wait_for_name_area "$grab" "$session_dir/shown_loaded.ppm" 5 || session_fail "the relaunch does not show the preset loaded before"
grab_undo "$session_dir/undo_restored.ppm"
restored_sound="$(session_record_held_note "$probe" 69 1.0)"
echo "relaunched, A4: $restored_sound"

read -r undo_x undo_y <<<"$((editor_x + undo_left + undo_width / 2)) $((editor_y + undo_top + undo_height / 2))"
xdotool mousemove --sync "$undo_x" "$undo_y" click 1
after_undo="$(session_record_held_note "$probe" 69 1.0)"
echo "after a click on Undo, A4: $after_undo"
sounds_alike "$after_undo" "$restored_sound" || session_fail "a click on Undo after the relaunch changed the sound: $after_undo, before $restored_sound"

session_reset_to_default_state
session_wait_for_name_area "$grab" "$session_dir/shown_init.ppm" 5 || session_fail "the preset bar does not show Init after \"Reset to default state\""
undo_lit_against "$session_dir/undo_restored.ppm" && session_fail "Undo is lit after \"Reset to default state\""

# A load through the browser is a step to undo: the same pictures must see Undo lit now.
session_load_preset_row 2
session_wait_until 5 undo_lit_against "$session_dir/undo_restored.ppm" \
    || session_fail "Undo looks as it did after the relaunch once a preset was loaded: lit then, or dim now"
session_close_app

echo "PASS: after a relaunch and after Reset there was nothing to undo and Undo was drawn disabled; a load lit it"
