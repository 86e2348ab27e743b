# Sourced by the scripts that drive the built application (tools/e2e-*.sh, tools/measure-app.sh):
# a private X display and a private JACK server on the dummy driver (48 kHz, 256 frames), and the
# application started on them with a fresh home folder whose settings select JACK. Nothing is shared with the desktop or with another run: both servers
# get names of their own.
# A server that cannot start ends the caller with exit code 77, which CTest counts as skipped;
# under CI (CI=true), where both servers are installed, it fails the caller instead.

session_dir="$(mktemp -d)"
session_pids=()
# The window_grab tool the session last took a picture with.
session_grab=""

# The design size of the editor and its on-screen keyboard, C1 (note 24) on at 27 pixels a white key.
editor_width=1200
editor_height=840
keyboard_left=16
keyboard_top=736
keyboard_height=92
white_key_width=27
lowest_note=24
# The preset bar's name area, and the preset browser's list with its 30-pixel rows.
name_area_left=294
name_area_top=12
name_area_width=298
name_area_height=42
preset_list_left=266
preset_list_top=220
preset_row_height=30
# The preset browser's top strip, which the page shows through while the browser is closed.
browser_strip=(16 104 1168 40)

session_cleanup()
{
    local pid
    for pid in "${session_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${session_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$session_dir"
    # libjack leaves a semaphore file per client of the server behind.
    [ -n "${JACK_DEFAULT_SERVER:-}" ] && rm -f /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_*
    return 0
}
trap session_cleanup EXIT

session_skip()
{
    [ "${CI:-}" = true ] && session_fail "$* (under CI every end-to-end test must run)"
    echo "SKIP: $*"
    exit 77
}

# To standard error, so a failure inside a command substitution still shows.
session_fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# One figure of a probe's report: session_field "$report" pitch.
session_field()
{
    sed -n "s/.*\b$2=\([^ ]*\).*/\1/p" <<<"$1"
}

# Whether a comparison of decimal figures holds: session_holds "0.2 < 0.5".
session_holds()
{
    awk "BEGIN { exit !($1) }"
}

# Drops an ended process from the ones the clean-up stops, so that it never signals a stranger
# that has taken the number since.
session_forget_pid()
{
    local pid="$1" kept=() other
    for other in "${session_pids[@]}"; do
        [ "$other" = "$pid" ] || kept+=("$other")
    done
    session_pids=("${kept[@]}")
}

# Starts Xvfb on the first free display and exports DISPLAY.
session_start_display()
{
    command -v Xvfb >/dev/null || session_skip "Xvfb is not installed (tools/install-deps.sh installs it)"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$session_dir/display" >"$session_dir/xvfb.log" 2>&1 &
    session_pids+=($!)
    local number="" _
    # The file shows once the server's shell has opened it, which may come after this first looks.
    for _ in $(seq 100); do
        number="$(cat "$session_dir/display" 2>/dev/null || true)"
        [ -n "$number" ] && break
        sleep 0.1
    done
    [ -n "$number" ] || session_skip "Xvfb could not start: $(tail -n 3 "$session_dir/xvfb.log")"
    export DISPLAY=":$number"
}

# Starts jackd on the dummy driver under a name of its own and exports JACK_DEFAULT_SERVER.
# An optional port maximum shrinks the server's shared memory (about 105 MB at the default,
# 38 MB at 16 ports), which a container's small /dev/shm may not hold.
session_start_jack()
{
    local port_max=()
    [ $# -gt 0 ] && port_max=(--port-max "$1")
    command -v jackd >/dev/null || session_skip "jackd is not installed (tools/install-deps.sh installs it)"
    export JACK_DEFAULT_SERVER="quenvar-$$"
    export JACK_NO_START_SERVER=1
    export JACK_NO_AUDIO_RESERVATION=1
    jackd --no-realtime "${port_max[@]}" -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$session_dir/jackd.log" 2>&1 &
    jack_pid=$!
    session_pids+=("$jack_pid")
    local _
    for _ in $(seq 50); do
        jack_lsp >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    session_skip "jackd could not start: $(tail -n 3 "$session_dir/jackd.log")"
}

# Writes a settings file that plays through the JACK server's playback ports.
session_make_home()
{
    export HOME="$session_dir/home"
    mkdir -p "$HOME/.config"
    cat >"$HOME/.config/Quenvar.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName=""
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>
</PROPERTIES>
XML
}

# Fails unless xdotool, which plays the window's mouse and keys, is installed.
session_need_xdotool()
{
    command -v xdotool >/dev/null || session_fail "xdotool is not installed (tools/install-deps.sh installs it)"
}

# A private display, a JACK server with 16 ports and a fresh home folder, for a test that plays.
session_start_display_and_jack()
{
    session_need_xdotool
    session_start_display
    session_start_jack 16
    session_make_home
}

# Starts the application, given seconds to show its window, and waits for its JACK output.
session_start_app_on_jack()
{
    session_start_app "$1" "$2"
    session_wait_for_port Quenvar:out_1 10
}

# Starts the application and sets app_pid; once its window shows, within the given seconds, sets
# app_window, the seconds from launch to the visible window (app_start_seconds) and the editor's
# screen origin (editor_x, editor_y).
session_start_app()
{
    local app="$1" limit="$2"
    local started
    started="$(date +%s.%N)"
    "$app" >"$session_dir/app.log" 2>&1 &
    app_pid=$!
    session_pids+=("$app_pid")
    # Polled rather than xdotool's --sync, which looks only twice a second.
    app_window=""
    while [ -z "$app_window" ]; do
        app_window="$(xdotool search --onlyvisible --name '^Quenvar$' 2>/dev/null | head -n 1 || true)"
        [ -n "$app_window" ] && break
        kill -0 "$app_pid" 2>/dev/null || session_fail "the application ended during start-up: $(tail -n 3 "$session_dir/app.log")"
        awk -v s="$started" -v now="$(date +%s.%N)" -v limit="$limit" 'BEGIN { exit !(now - s > limit) }' \
            && session_fail "no window within $limit s"
        sleep 0.02
    done
    app_start_seconds="$(awk -v s="$started" -v now="$(date +%s.%N)" 'BEGIN { printf "%.2f", now - s }')"
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$app_window")"
    # The window is the editor with the framework's title bar above and an even border around.
    window_x=$X window_y=$Y window_width=$WIDTH window_border=$(((WIDTH - editor_width) / 2))
    editor_x=$((X + window_border))
    editor_y=$((Y + HEIGHT - window_border - editor_height))
}

# Waits up to the given seconds for the application's output port: the window can show before the
# audio device has opened.
session_wait_for_port()
{
    local port="$1" limit="$2" _
    for _ in $(seq $((limit * 10))); do
        jack_lsp 2>/dev/null | grep -qx "$port" && return 0
        sleep 0.1
    done
    # Why, whole: the client's first messages name the cause, the server's last ones its state.
    local server="the JACK server runs"
    kill -0 "$jack_pid" 2>/dev/null || server="the JACK server has ended"
    session_fail "no port $port within $limit s; $server.
the application printed:
$(head -n 20 "$session_dir/app.log")
the server printed last:
$(tail -n 10 "$session_dir/jackd.log")"
}

# Screen position of the middle of a white key, low on the key where no black key covers it.
session_white_key_position()
{
    local note="$1"
    local steps=(0 -1 1 -1 2 3 -1 4 -1 5 -1 6)
    local octave=$(((note - lowest_note) / 12)) step=${steps[$(((note - lowest_note) % 12))]}
    [ "$step" -ge 0 ] || session_fail "note $note is not a white key"
    local white_index=$((octave * 7 + step))
    echo "$((editor_x + keyboard_left + white_index * white_key_width + white_key_width / 2))" \
         "$((editor_y + keyboard_top + keyboard_height * 7 / 8))"
}

# Waits up to 10 s for the application to end after what, and fails unless it ended cleanly.
session_wait_for_exit()
{
    local what="$1" _
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        session_fail "the application did not quit within 10 s of $what"
    fi
    session_forget_pid "$app_pid"
    wait "$app_pid" || session_fail "the application exited with code $? after $what"
}

# Asks the application to close through its window's close button and waits for it to end.
session_close_app()
{
    local title_bar_height=26
    xdotool mousemove --sync $((window_x + window_width - window_border - 17)) $((window_y + window_border + title_bar_height / 2)) click 1
    session_wait_for_exit "its close button"
}

# Sends the application a signal that asks it to quit (INT or TERM) and waits for it to end cleanly.
session_signal_app()
{
    local signal="$1"
    kill -"$signal" "$app_pid"
    session_wait_for_exit "SIG$signal"
}

# Ends the application at once, as a crash or SIGKILL would, giving it no chance to save.
session_kill_app()
{
    kill -KILL "$app_pid"
    session_forget_pid "$app_pid"
    wait "$app_pid" 2>/dev/null || true
}

# Keeps the pixels of the preset bar's name area, which shows the loaded preset's name and genre
# line (or a notice), in the given file, once the area is painted and steady. The mouse is moved
# off the window first, so no hover lights the area.
session_grab_name_area()
{
    local grab="$1" picture="$2" _
    local area=($((editor_x - window_x + name_area_left)) $((editor_y - window_y + name_area_top)) "$name_area_width" "$name_area_height")
    session_grab="$grab"
    # Painted: the text's pixels stand out from black, the dark panel's do not.
    [ -f "$session_dir/black.ppm" ] || { printf 'P6\n%d %d\n255\n' "$name_area_width" "$name_area_height"
                                         head -c $((name_area_width * name_area_height * 3)) /dev/zero; } >"$session_dir/black.ppm"
    xdotool mousemove --sync 0 0
    "$grab" grab "$app_window" "${area[@]}" "$picture"
    for _ in $(seq 50); do
        sleep 0.1
        "$grab" grab "$app_window" "${area[@]}" "$session_dir/again.ppm"
        if [ "$("$grab" differ "$picture" "$session_dir/again.ppm")" -le 8 ] \
           && [ "$("$grab" differ "$session_dir/black.ppm" "$picture")" -gt 200 ]; then
            return 0
        fi
        mv "$session_dir/again.ppm" "$picture"
    done
    session_fail "the preset bar's name area did not settle within 5 s"
}

# Whether the name area shows now what the given picture holds: a text that differs changes
# hundreds of its pixels, the glows behind it none past the tool's tolerance.
session_name_area_shows()
{
    local grab="$1" picture="$2"
    session_grab_name_area "$grab" "$session_dir/now.ppm"
    [ "$("$grab" differ "$picture" "$session_dir/now.ppm")" -le 8 ]
}

# Waits up to the given seconds for the name area to show what the given picture holds.
session_wait_for_name_area()
{
    local grab="$1" picture="$2" limit="$3" _
    for _ in $(seq $((limit * 5))); do
        session_name_area_shows "$grab" "$picture" && return 0
        sleep 0.2
    done
    return 1
}

# Clicks the preset bar's name area, which opens the preset browser or closes it.
session_click_name_area()
{
    xdotool mousemove --sync $((editor_x + name_area_left + 100)) $((editor_y + name_area_top + name_area_height / 2)) click 1
}

# Takes a picture of an area given in the editor's design space (x y width height).
session_grab_editor_area()
{
    local grab="$1" picture="$2"
    "$grab" grab "$app_window" $((editor_x - window_x + $3)) $((editor_y - window_y + $4)) "$5" "$6" "$picture"
}

# Waits up to the given seconds for an area of the editor (x y width height) to show something
# other than the given picture, which it then holds: hundreds of pixels change where a panel
# opens, closes or lights, none past the tool's tolerance where only the glows move.
session_wait_for_area_change()
{
    local grab="$1" picture="$2" limit="$3" started
    shift 3
    started="$(date +%s.%N)"
    until session_grab_editor_area "$grab" "$session_dir/changed.ppm" "$@" \
          && [ "$("$grab" differ "$picture" "$session_dir/changed.ppm")" -gt 200 ]; do
        session_holds "$(date +%s.%N) - $started > $limit" && return 1
        sleep 0.05
    done
    mv "$session_dir/changed.ppm" "$picture"
}

# Loads a preset as a user does: a click on the preset bar's name opens the browser, a double
# click on a row of its list loads that preset and closes the browser. Each step waits for the
# browser's top strip to change, in pictures taken with the given window_grab tool or, without
# one, the tool the session last took a picture with.
session_load_preset_row()
{
    local row="$1" grab="${2:-$session_grab}"
    [ -n "$grab" ] || session_fail "loading a preset needs the window_grab tool"
    local strip="$session_dir/browser_strip.ppm"
    session_grab_editor_area "$grab" "$strip" "${browser_strip[@]}"
    session_click_name_area
    session_wait_for_area_change "$grab" "$strip" 5 "${browser_strip[@]}" || session_fail "the preset browser did not open within 5 s"
    xdotool mousemove --sync $((editor_x + preset_list_left + 100)) $((editor_y + preset_list_top + row * preset_row_height + preset_row_height / 2)) \
        click --repeat 2 --delay 80 1
    session_wait_for_area_change "$grab" "$strip" 5 "${browser_strip[@]}" || session_fail "the preset browser did not close within 5 s of a double click on row $row"
}

# Waits up to the given seconds for the given port to carry sound, listening a fiftieth of a
# second at a time through the probe.
session_wait_for_sound()
{
    local probe="$1" port="$2" limit="$3" started report
    started="$(date +%s.%N)"
    while :; do
        report="$("$probe" "$port" 0.02)" || session_fail "could not record $port: $report"
        session_holds "$(session_field "$report" peak) >= 0.0001" && return 0
        session_holds "$(date +%s.%N) - $started > $limit" && return 1
    done
}

# Holds a white key with the mouse and prints the probe's report of the given seconds of output.
session_record_held_note()
{
    local probe="$1" note="$2" seconds="$3" key_x key_y report
    read -r key_x key_y < <(session_white_key_position "$note")
    xdotool mousemove --sync "$key_x" "$key_y" mousedown 1
    session_wait_for_sound "$probe" Quenvar:out_1 5 || { xdotool mouseup 1; session_fail "the held note did not sound within 5 s"; }
    report="$("$probe" Quenvar:out_1 "$seconds")" || { xdotool mouseup 1; session_fail "could not record the held note: $report"; }
    xdotool mouseup 1
    echo "$report"
}

# Runs the given command every 20 ms until it succeeds, for up to the given seconds; whether it did.
session_wait_until()
{
    local limit="$1" end
    shift
    end="$(awk -v now="$(date +%s.%N)" -v limit="$limit" 'BEGIN { printf "%.3f", now + limit }')"
    until "$@"; do
        session_holds "$(date +%s.%N) > $end" && return 1
        sleep 0.02
    done
}

# The window of the open popup menu, which the framework names "menu"; empty when none shows.
session_menu_window()
{
    xdotool search --onlyvisible --name '^menu$' 2>/dev/null | head -n 1
}

session_menu_shows() { [ -n "$(session_menu_window)" ]; }
session_menu_gone() { ! session_menu_shows; }

# Clicks the given button at a screen position and waits up to 5 s for the menu it opens; what
# names the click in the failure.
session_open_menu()
{
    local x="$1" y="$2" button="$3" what="$4"
    xdotool mousemove --sync "$x" "$y" click "$button"
    session_wait_until 5 session_menu_shows || session_fail "$what opened no menu"
    session_menu_shown_at="$(date +%s.%N)"
}

# Whether the open menu takes a click: the framework ignores a release within 250 ms of a menu's
# opening, and looks at the pointer every 50 ms before it counts the pointer as over an item.
session_menu_takes_clicks()
{
    session_holds "$(date +%s.%N) > $session_menu_shown_at + 0.35"
}

# Clicks the open menu, in the middle of its width, at the height that the given function prints
# when told the menu's height, then waits up to 5 s for the menu to close, which it does only when
# the click chose an item; what names the menu in the failure.
session_choose_in_menu()
{
    local item_y="$1" what="$2" X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$(session_menu_window)")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + $("$item_y" "$HEIGHT")))
    session_wait_until 1 session_menu_takes_clicks
    xdotool click 1
    session_wait_until 5 session_menu_gone || session_fail "the click chose no item of $what"
}

# Where the last item of a menu of the given height lies: every item is at least 17 pixels tall,
# over the menu's 2-pixel border.
session_last_menu_item()
{
    echo $(($1 - 8))
}

# Chooses Options > "Reset to default state", the last item of the framework's menu behind the
# Options button at the left of the title bar.
session_reset_to_default_state()
{
    session_open_menu $((window_x + window_border + 38)) $((window_y + window_border + 13)) 1 "the Options button"
    session_choose_in_menu session_last_menu_item "the Options menu"
}
