#!/usr/bin/env bash
# End-to-end test that the application always starts. On a private Xvfb display, it starts the
# real application against a settings file whose saved sound claims a negative size, one that
# claims 3 GB, and a named pipe in the settings file's place. Each time the window must show with
# the default sound and the preset bar must say that the last sound could not be restored; a
# damaged file is set aside whole beside the settings, and the next launch says nothing more. The
# pipe is never opened nor replaced.
# Then the settings' own writes and reads: on a nearly full disk (a small tmpfs as the home folder,
# where this test may mount one) the old file stays whole and the preset bar says why the sound
# cannot be kept; a device set-up nested 200,000 deep and a file of a million values start the
# window, set aside, and the seconds to the window are printed; a settings file that is a link
# stays one and the file it points to holds the sound; a saved sound whose encoding adds up but
# whose JSON is broken is said lost and set aside whole.
# Skips (exit code 77) only where Xvfb cannot start; the full disk alone, where no tmpfs mounts.
# Usage: tools/e2e-start-up.sh path/to/Quenvar path/to/window_grab
set -euo pipefail

app="$1"
grab="$2"

source "$(dirname "$0")/app-session.sh"

session_need_xdotool

session_start_display

# A fresh home folder named after the case, without audio settings: no device is needed here.
fresh_home()
{
    export HOME="$session_dir/$1"
    mkdir -p "$HOME/.config"
    settings="$HOME/.config/Quenvar.settings"
    aside="$HOME/.config/Quenvar.unreadable.settings"
}

# A settings file as the framework writes it at the given path, with the given saved sound or,
# without one, none.
write_settings()
{
    {
        printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n'
        [ -z "${2:-}" ] || printf '  <VALUE name="filterState" val="%s"/>\n' "$2"
        printf '  <VALUE name="windowX" val="150"/>\n  <VALUE name="windowY" val="40"/>\n</PROPERTIES>\n'
    } >"$1"
}

expect_notice()
{
    session_name_area_shows "$grab" "$session_dir/plain.ppm" \
        && session_fail "$1: the preset bar does not say that the last sound could not be restored"
    return 0
}

# Starts against settings whose saved sound is damaged: the window must show with the default
# sound and the notice, the file be set aside whole with the window position kept and the damaged
# sound dropped, and the next launch say nothing more.
expect_sound_set_aside()
{
    local name="$1" sound="$2"
    write_settings "$settings" "$sound"
    cp "$settings" "$session_dir/$name.original"

    session_start_app "$app" 30
    sleep 1
    kill -0 "$app_pid" 2>/dev/null || session_fail "$name: the application ended after start-up"
    expect_notice "$name"
    cmp -s "$aside" "$session_dir/$name.original" || session_fail "$name: the damaged settings were not set aside whole"
    grep -q 'name="windowX" val="150"' "$settings" || session_fail "$name: the window position was not kept"
    grep -qF "name=\"filterState\" val=\"$sound\"" "$settings" && session_fail "$name: the damaged sound is still in the settings"
    session_signal_app INT

    # Said once: the default sound was kept at exit and restores without a word.
    session_start_app "$app" 30
    session_wait_for_name_area "$grab" "$session_dir/plain.ppm" 5 || session_fail "$name: the next launch does not show the default sound quietly"
    session_signal_app INT
    echo "$name: started with the default sound, said so once, and kept the damaged file aside"
}

fresh_home plain
session_start_app "$app" 30
session_grab_name_area "$grab" "$session_dir/plain.ppm"
session_signal_app INT

data="$(printf 'A%.0s' $(seq 60))"
for case in negative:-5.$data claim:3000000000.$data; do
    fresh_home "${case%%:*}"
    expect_sound_set_aside "${case%%:*}" "${case#*:}"
done

fresh_home pipe
mkfifo "$settings"
session_start_app "$app" 30
expect_notice pipe
session_signal_app INT
[ -p "$settings" ] || session_fail "pipe: the named pipe in the settings file's place was replaced"
[ -e "$aside" ] && session_fail "pipe: the named pipe was set aside"
echo "pipe: started without opening the named pipe, and left it alone"

# A tmpfs mounted as the home folder, unmounted at exit after the application has ended.
full_disk=""
trap 'if [ -n "$full_disk" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; umount "$full_disk"; fi; session_cleanup' EXIT

# The application loads a preset; its autosave cannot fit the new settings in the one page left.
full_disk_case()
{
    full_disk="$session_dir/full"
    mkdir -p "$full_disk"
    if ! mount -t tmpfs -o size=1m,mode=0755 quenvar-full "$full_disk" 2>"$session_dir/mount.log"; then
        full_disk=""
        echo "SKIP full disk: no tmpfs can be mounted here ($(head -n 1 "$session_dir/mount.log"))"
        return 0
    fi
    export HOME="$full_disk"
    mkdir -p "$HOME/.config"
    settings="$HOME/.config/Quenvar.settings"
    # A long last state file makes the settings with a sound need more than the page left.
    write_settings "$settings"
    sed -i "s|</PROPERTIES>|  <VALUE name=\"lastStateFile\" val=\"$HOME/$(printf 'x%.0s' $(seq 3000)).xml\"/>\n&|" "$settings"
    cp "$settings" "$session_dir/full.original"

    session_start_app "$app" 30
    # One 4 KiB page stays free, once the application has made what it makes at start: less than
    # the settings with a sound need, more than nothing.
    head -c $(($(df -B1 --output=avail "$full_disk" | tail -n 1) - 4096)) /dev/zero >"$HOME/filler"
    session_load_preset_row 1
    session_grab_name_area "$grab" "$session_dir/loaded.ppm"
    # The notice replaces the preset's name: hundreds of pixels, where the glows move a dozen. The
    # mouse stays where the first grab put it.
    local area=($((editor_x - window_x + name_area_left)) $((editor_y - window_y + name_area_top)) "$name_area_width" "$name_area_height")
    local _ said=""
    for _ in $(seq 20); do
        "$grab" grab "$app_window" "${area[@]}" "$session_dir/now.ppm"
        [ "$("$grab" differ "$session_dir/loaded.ppm" "$session_dir/now.ppm")" -gt 100 ] && { said=yes; break; }
        sleep 0.5
    done
    [ -n "$said" ] || session_fail "full disk: the preset bar does not say that the sound cannot be kept"
    session_signal_app INT
    cmp -s "$settings" "$session_dir/full.original" || session_fail "full disk: the settings file was not kept whole"
    [ -z "$(find "$HOME/.config" -mindepth 1 ! -name Quenvar.settings)" ] || session_fail "full disk: files were left beside the settings"
    umount "$full_disk"
    full_disk=""
    echo "full disk: the old settings file stayed whole and the preset bar said why the sound cannot be kept"
}

# A settings file crafted against the reader starts the window and is set aside.
crafted_case()
{
    local name="$1"
    fresh_home "$name"
    cp "$session_dir/$name.original" "$settings"
    session_start_app "$app" 30
    echo "$name: window after $app_start_seconds s ($(stat -c %s "$session_dir/$name.original") bytes)"
    session_signal_app INT
    cmp -s "$aside" "$session_dir/$name.original" || session_fail "$name: the settings were not set aside whole"
}

crafted_settings()
{
    local name="$1"
    { echo '<?xml version="1.0" encoding="UTF-8"?>'
      echo '<PROPERTIES>'
      cat
      echo '</PROPERTIES>'
    } >"$session_dir/$name.original"
}

# The device set-up is XML inside a value; escaped in its attribute, its nesting hides from the
# check of the file's own.
nested_setup_case()
{
    { printf '  <VALUE name="windowX" val="150"/>\n  <VALUE name="audioSetup" val="'
      awk 'BEGIN { for (i = 0; i < 200000; ++i) printf "&lt;a&gt;"; for (i = 0; i < 200000; ++i) printf "&lt;/a&gt;" }'
      printf '"/>\n'
    } | crafted_settings nested-setup
    crafted_case nested-setup
}

many_values_case()
{
    awk 'BEGIN { for (i = 0; i < 1000000; ++i) printf "<VALUE name=\"k%d\" val=\"1\"/>\n", i }' | crafted_settings many-values
    crafted_case many-values
}

# A dotfiles folder holds the settings; the link to it stays, and the file behind it is written.
linked_case()
{
    fresh_home linked
    mkdir -p "$HOME/dotfiles"
    write_settings "$HOME/dotfiles/Quenvar.settings"
    ln -s ../dotfiles/Quenvar.settings "$settings"
    session_start_app "$app" 30
    session_signal_app INT
    [ -L "$settings" ] || session_fail "linked: the settings link was replaced by a file"
    grep -q 'name="filterState" val="[0-9]' "$HOME/dotfiles/Quenvar.settings" || session_fail "linked: the file the link points to does not hold the sound"
    [ -z "$(find "$HOME/dotfiles" -mindepth 1 ! -name Quenvar.settings)" ] || session_fail "linked: files were left beside the linked settings"
    echo "linked: the settings link stayed a link and the file it points to holds the sound"
}

# A saved sound whose encoding adds up but whose contents are no state: the first character of a
# real saved sound changed, so its JSON no longer parses. Only the processor can tell, and still
# the sound is said lost and set aside whole before anything writes the settings.
broken_json_case()
{
    fresh_home broken-json
    session_start_app "$app" 30
    session_signal_app INT
    local sound damaged
    sound="$(sed -n 's/.*name="filterState" val="\([^"]*\)".*/\1/p' "$settings")"
    [ -n "$sound" ] || session_fail "broken-json: no sound was saved to damage"
    # The first character after the size holds the low six bits of the opening brace; "A" turns the
    # brace into the letter A.
    damaged="${sound%%.*}.A${sound#*.?}"
    expect_sound_set_aside broken-json "$damaged"
}

full_disk_case
nested_setup_case
many_values_case
linked_case
broken_json_case

echo "PASS: the application started against a negative size, a 3 GB claim, a named pipe, a nested device set-up, a million values and a sound whose JSON is broken, kept a linked settings file a link, and kept the old file on a full disk"
