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
# Each step waits for what it needs to show (the JACK port, the page, the browser, the lit
# visualizer) before its measuring time starts. Measure a Release build; the figures are printed,
# never judged.
# Usage: tools/measure-app.sh path/to/Quenvar path/to/window_grab [launches]
set -euo pipefail

app="$1"
grab="$2"
launches="${3:-3}"
seconds=20
[ -x "$grab" ] || { echo "usage: $0 path/to/Quenvar path/to/window_grab [launches]"; exit 2; }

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
# Where the pages and the visualizer show, in the editor.
page_area=(16 104 1168 520)
visualizer_area=(16 632 1168 96)

# Clicks the middle of a rectangle given in the editor's design space (x y width height).
click_editor_area()
{
    xdotool mousemove --sync $((editor_x + $1 + $3 / 2)) $((editor_y + $2 + $4 / 2)) click 1
}

# Clicks tab i and waits for its page to show.
show_page()
{
    session_grab_editor_area "$grab" "$session_dir/page.ppm" "${page_area[@]}"
    click_editor_area $((16 + 90 * $1)) 70 84 28
    session_wait_for_area_change "$grab" "$session_dir/page.ppm" 5 "${page_area[@]}" \
        || session_fail "the ${pages[$1]} page did not show within 5 s"
}

# Clicks the preset bar's name and waits for the browser to open or close.
toggle_browser()
{
    session_grab_editor_area "$grab" "$session_dir/strip.ppm" "${browser_strip[@]}"
    session_click_name_area
    session_wait_for_area_change "$grab" "$session_dir/strip.ppm" 5 "${browser_strip[@]}" \
        || session_fail "the preset browser did not open or close within 5 s"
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

    # The memory of 3 s of audio, from the device's opening.
    session_wait_for_port Quenvar:out_1 10
    sleep 3
    peak_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status")"
    jack_kb="$(jack_shared_kb "$app_pid")"

    # Idle on each page, the first (Osc) as it shows at launch; each page's window opens once
    # the page shows, so its first paint stays out.
    idle=("$(cpu_percent_over_window)")
    for page in $(seq 1 $((${#pages[@]} - 1))); do
        show_page "$page"
        idle+=("$(cpu_percent_over_window)")
    done

    show_page 0
    toggle_browser
    browser="$(cpu_percent_over_window)"
    toggle_browser

    # The click that closed the browser gave the computer keys back to the keyboard.
    session_grab_editor_area "$grab" "$session_dir/visualizer.ppm" "${visualizer_area[@]}"
    xdotool keydown "${chord_keys[@]}"
    session_wait_for_area_change "$grab" "$session_dir/visualizer.ppm" 5 "${visualizer_area[@]}" \
        || session_fail "the chord did not show on the visualizer within 5 s"
    chord="$(cpu_percent_over_window)"
    xdotool keyup "${chord_keys[@]}"

    # shellcheck disable=SC2059
    printf "$row_format" "$launch" "$app_start_seconds" "$start_cpu" \
        "$(megabytes "$peak_kb")" "$(megabytes "$jack_kb")" "$(megabytes $((peak_kb - jack_kb)))" "${idle[@]}" "$browser" "$chord"

    session_close_app
done

echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
