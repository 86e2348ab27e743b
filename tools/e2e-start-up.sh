#!/usr/bin/env bash
# End-to-end test that the application always starts. On a private Xvfb display, it starts the
# real application against a settings file whose saved sound claims a negative size, one that
# claims 3 GB, and a named pipe in the settings file's place. Each time the window must show with
# the default sound and the preset bar must say that the last sound could not be restored; a
# damaged file is set aside whole beside the settings, and the next launch says nothing more. The
# pipe is never opened nor replaced.
# Skips (exit code 77) only where Xvfb cannot start.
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

# A settings file as the framework writes it, with the given saved sound.
write_settings_with_sound()
{
    cat >"$settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="filterState" val="$1"/>
  <VALUE name="windowX" val="150"/>
  <VALUE name="windowY" val="40"/>
</PROPERTIES>
XML
}

expect_notice()
{
    session_name_area_shows "$grab" "$session_dir/plain.ppm" \
        && session_fail "$1: the preset bar does not say that the last sound could not be restored"
    return 0
}

fresh_home plain
session_start_app "$app" 30
session_grab_name_area "$grab" "$session_dir/plain.ppm"
session_signal_app INT

data="$(printf 'A%.0s' $(seq 60))"
for case in negative:-5.$data claim:3000000000.$data; do
    name="${case%%:*}"
    fresh_home "$name"
    write_settings_with_sound "${case#*:}"
    cp "$settings" "$session_dir/$name.original"

    session_start_app "$app" 30
    sleep 1
    kill -0 "$app_pid" 2>/dev/null || session_fail "$name: the application ended after start-up"
    expect_notice "$name"
    cmp -s "$aside" "$session_dir/$name.original" || session_fail "$name: the damaged settings were not set aside whole"
    grep -q 'name="windowX" val="150"' "$settings" || session_fail "$name: the window position was not kept"
    grep -q 'name="filterState" val="[-3]' "$settings" && session_fail "$name: the damaged sound is still in the settings"
    session_signal_app INT

    # Said once: the default sound was kept at exit and restores without a word.
    session_start_app "$app" 30
    session_wait_for_name_area "$grab" "$session_dir/plain.ppm" 5 || session_fail "$name: the next launch does not show the default sound quietly"
    session_signal_app INT
    echo "$name: started with the default sound, said so once, and kept the damaged file aside"
done

fresh_home pipe
mkfifo "$settings"
session_start_app "$app" 30
expect_notice pipe
session_signal_app INT
[ -p "$settings" ] || session_fail "pipe: the named pipe in the settings file's place was replaced"
[ -e "$aside" ] && session_fail "pipe: the named pipe was set aside"
echo "pipe: started without opening the named pipe, and left it alone"

# A saved sound whose encoding adds up but whose contents are no state: the first character of a
# real saved sound changed, so its JSON no longer parses. Only the processor can tell, and still
# the sound is said lost and set aside whole before anything writes the settings.
fresh_home broken-json
session_start_app "$app" 30
session_signal_app INT
sound="$(sed -n 's/.*name="filterState" val="\([^"]*\)".*/\1/p' "$settings")"
[ -n "$sound" ] || session_fail "broken-json: no sound was saved to damage"
# The first character after the size holds the low six bits of the opening brace; "A" turns the
# brace into the letter A.
damaged="${sound%%.*}.A${sound#*.?}"
write_settings_with_sound "$damaged"
cp "$settings" "$session_dir/broken-json.original"
session_start_app "$app" 30
expect_notice broken-json
cmp -s "$aside" "$session_dir/broken-json.original" || session_fail "broken-json: the settings were not set aside whole"
grep -q 'name="windowX" val="150"' "$settings" || session_fail "broken-json: the window position was not kept"
grep -qF "$damaged" "$settings" && session_fail "broken-json: the damaged sound is still in the settings"
session_signal_app INT
session_start_app "$app" 30
session_wait_for_name_area "$grab" "$session_dir/plain.ppm" 5 || session_fail "broken-json: the next launch does not show the default sound quietly"
session_signal_app INT
echo "broken-json: started with the default sound, said so once, and kept the damaged file aside"

echo "PASS: the application started against a negative size, a 3 GB claim and a named pipe"
