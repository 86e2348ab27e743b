#!/usr/bin/env bash
# End-to-end test that the sound survives every way out. On a private Xvfb display and a JACK
# server on the dummy driver, with a fresh home folder, it loads a preset through the browser with
# the mouse, records a held note and keeps a picture of the preset bar's name, ends the application
# in one way and starts it again, then checks that the same name shows and the same note sounds:
# after SIGINT (Ctrl+C), after SIGTERM, after SIGKILL once the sound has been saved by itself,
# a few seconds after the load, and after SIGHUP (the terminal that started it closing) sent
# before the sound could save itself.
# Skips (exit code 77) only where Xvfb or jackd cannot start.
# Usage: tools/e2e-sound-kept.sh path/to/Quenvar path/to/jack_probe path/to/window_grab
set -euo pipefail

app="$1"
probe="$2"
grab="$3"

source "$(dirname "$0")/app-session.sh"

session_start_display_and_jack

settings="$HOME/.config/Quenvar.settings"

# The saved sound in the settings file; empty when there is none.
saved_sound()
{
    sed -n 's/.*name="filterState" val="\([^"]*\)".*/\1/p' "$settings" 2>/dev/null || true
}

# Two recordings of A4 sound alike: the same pitch within 1 % (presets detune, the estimate
# wanders) and a level within 3.5 dB (a preset's LFOs and random start phases move it).
sound_alike()
{
    local a="$1" b="$2"
    session_holds "$(session_field "$a" pitch) * 1.01 >= $(session_field "$b" pitch) && $(session_field "$b" pitch) * 1.01 >= $(session_field "$a" pitch) \
                   && $(session_field "$a" rms) * 1.5 >= $(session_field "$b" rms) && $(session_field "$b" rms) * 1.5 >= $(session_field "$a" rms)"
}

# Two recordings of A4 sound clearly apart: in pitch by 3 % or in level by 6 dB.
sound_apart()
{
    local a="$1" b="$2"
    session_holds "$(session_field "$a" pitch) > $(session_field "$b" pitch) * 1.03 || $(session_field "$b" pitch) > $(session_field "$a" pitch) * 1.03 \
                   || $(session_field "$a" rms) > $(session_field "$b" rms) * 2 || $(session_field "$b" rms) > $(session_field "$a" rms) * 2"
}

# Loads preset row of the browser and keeps what it shows and sounds like in shown_$row.ppm and
# heard; fails unless both changed from what was there before.
load_and_keep()
{
    local row="$1" before_picture="$2" before_sound="$3"
    session_load_preset_row "$row"
    session_grab_name_area "$grab" "$session_dir/shown_$row.ppm"
    session_name_area_shows "$grab" "$before_picture" && session_fail "the preset bar still shows the same name after loading row $row"
    heard="$(session_record_held_note "$probe" 69 1.0)"
    echo "row $row loaded, A4: $heard"
    sound_apart "$heard" "$before_sound" || session_fail "row $row's preset sounds like the one before it"
}

# After a new launch, the preset of row is the one shown and heard.
expect_kept()
{
    local row="$1" way="$2" kept_sound="$3"
    session_wait_for_name_area "$grab" "$session_dir/shown_$row.ppm" 5 \
        || session_fail "after $way the preset bar does not show the preset loaded before"
    local now
    now="$(session_record_held_note "$probe" 69 1.0)"
    echo "after $way, A4: $now"
    sound_alike "$now" "$kept_sound" || session_fail "after $way the preset sounds different: $now, before $kept_sound"
}

# No temporary file left beside the settings.
expect_no_leftovers()
{
    local leftovers
    leftovers="$(find "$HOME/.config" -mindepth 1 ! -name Quenvar.settings)"
    [ -z "$leftovers" ] || session_fail "files left beside the settings: $leftovers"
}

session_start_app_on_jack "$app" 30
session_grab_name_area "$grab" "$session_dir/shown_init.ppm"
heard="$(session_record_held_note "$probe" 69 1.0)"
echo "Init, A4: $heard"

load_and_keep 0 "$session_dir/shown_init.ppm" "$heard"
kept="$heard"
first_kept="$heard"
session_signal_app INT
expect_no_leftovers

session_start_app_on_jack "$app" 30
expect_kept 0 SIGINT "$kept"
load_and_keep 2 "$session_dir/shown_0.ppm" "$kept"
kept="$heard"
session_signal_app TERM
expect_no_leftovers

session_start_app_on_jack "$app" 30
expect_kept 2 SIGTERM "$kept"
before_load="$(saved_sound)"
loading_at="$(date +%s.%N)"
load_and_keep 3 "$session_dir/shown_2.ppm" "$kept"
kept="$heard"
# The sound is written a few seconds after it last changed; from then on a crash loses nothing.
for _ in $(seq 100); do
    [ "$(saved_sound)" != "$before_load" ] && break
    sleep 0.1
done
[ "$(saved_sound)" != "$before_load" ] || session_fail "the loaded sound was not saved within 10 s"
echo "the loaded sound was saved by itself $(awk -v s="$loading_at" -v w="$(date -r "$settings" +%s.%N)" 'BEGIN { printf "%.1f", w - s }') s after the load began"
session_kill_app

session_start_app_on_jack "$app" 30
expect_kept 3 SIGKILL "$kept"
# Row 0 again, and SIGHUP at once: well within the wait before the sound saves itself, so only
# the quit's own save can keep it.
before_load="$(saved_sound)"
loading_at="$(date +%s.%N)"
session_load_preset_row 0
saved_by_then="before the sound saved itself"
[ "$(saved_sound)" = "$before_load" ] || saved_by_then="after the sound saved itself (a slow machine)"
echo "SIGHUP sent $(awk -v s="$loading_at" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - s }') s after the load began, $saved_by_then"
session_signal_app HUP
expect_no_leftovers

session_start_app_on_jack "$app" 30
expect_kept 0 SIGHUP "$first_kept"
session_close_app

echo "PASS: the loaded preset was shown and heard again after SIGINT, SIGTERM, SIGKILL and SIGHUP"
