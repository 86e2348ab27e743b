#!/usr/bin/env bash
# Measures the built application as a user runs it, on a private Xvfb display and a JACK server
# on the dummy driver (48 kHz, 256 frames), each figure over several launches so the spread
# shows how much the machine's other load moved it:
#   - start-up: seconds from launch to a visible window, and the CPU seconds spent by then;
#   - memory: peak resident memory with the JACK device open after 3 s of audio, split into the
#     JACK server's shared segment (libjack maps and locks it whole into every client) and the rest;
#   - CPU over 20 s with the editor open: idle on each page (Osc, Mod, FX, Arp, Matrix) and with
#     the preset browser open over the Osc page, then holding a C major chord played on the
#     on-screen keyboard's computer keys, with the Osc page showing. The pages are compared
#     within one launch, where the machine's other load moves them alike.
# Measure a Release build; the figures are printed, never judged.
# Usage: tools/measure-app.sh path/to/Quenvar [launches]
set -euo pipefail

app="$1"
launches="${2:-3}"
seconds=20

source "$(dirname "$0")/app-session.sh"

session_start_display
session_start_jack

ticks_per_second="$(getconf CLK_TCK)"

# CPU seconds the process has used so far, every thread counted.
cpu_seconds()
{
    awk -v hz="$ticks_per_second" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"
}

# Per cent of one core the application uses over the measuring time.
cpu_percent_over_window()
{
    local before after
    before="$(cpu_seconds "$app_pid")"
    sleep "$seconds"
    after="$(cpu_seconds "$app_pid")"
    awk -v a="$before" -v b="$after" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (b - a) / s }'
}

# Resident kilobytes of the JACK server's shared memory mapped into the process.
jack_shared_kb()
{
    awk '/^[0-9a-f]+-[0-9a-f]+ / { jack = ($6 ~ /^\/dev\/shm\/jack/) } /^Rss:/ && jack { kb += $2 } END { print kb + 0 }' "/proc/$1/smaps"
}

megabytes()
{
    awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'
}

# The computer keys of the keyboard's default octave for C, E and G above middle C.
chord_keys=(a d g)

# The page tabs' captions, in tab order; tab i is 84 x 28 at (16 + 90 i, 70) in the editor.
pages=(Osc Mod FX Arp Matrix)

# Clicks the middle of a rectangle given in the editor's design space (x y width height).
click_editor_area()
{
    xdotool mousemove --sync $((editor_x + $1 + $3 / 2)) $((editor_y + $2 + $4 / 2)) click 1
}

click_tab()
{
    click_editor_area $((16 + 90 * $1)) 70 84 28
}

echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
page_columns=()
for page in "${pages[@]}"; do
    page_columns+=("$page %")
done
row_format="%-8s %10s %12s %10s %10s %10s$(printf ' %%10s%.0s' "${pages[@]}") %10s %10s\n"
# shellcheck disable=SC2059
printf "$row_format" launch "start s" "start CPU s" "peak MB" "JACK MB" "own MB" "${page_columns[@]}" "browser %" "chord %"

for launch in $(seq "$launches"); do
    session_make_home
    session_start_app "$app" 30
    start_cpu="$(cpu_seconds "$app_pid")"

    sleep 3
    peak_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status")"
    jack_kb="$(jack_shared_kb "$app_pid")"

    # Idle on each page, the first (Osc) as it shows at launch; a second after each click lets
    # the page's first paint pass before the window opens.
    idle=("$(cpu_percent_over_window)")
    for page in $(seq 1 $((${#pages[@]} - 1))); do
        click_tab "$page"
        sleep 1
        idle+=("$(cpu_percent_over_window)")
    done

    click_tab 0
    session_click_name_area
    sleep 1
    browser="$(cpu_percent_over_window)"
    session_click_name_area

    click_tab 0
    read -r key_x key_y < <(session_white_key_position 36)
    xdotool mousemove --sync "$key_x" "$key_y" click 1
    xdotool keydown "${chord_keys[@]}"
    sleep 1
    chord="$(cpu_percent_over_window)"
    xdotool keyup "${chord_keys[@]}"

    # shellcheck disable=SC2059
    printf "$row_format" "$launch" "$app_start_seconds" "$start_cpu" \
        "$(megabytes "$peak_kb")" "$(megabytes "$jack_kb")" "$(megabytes $((peak_kb - jack_kb)))" "${idle[@]}" "$browser" "$chord"

    session_close_app
done

echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
