#!/usr/bin/env bash
# Every way to close the window while a long sort runs ends the program promptly, after the run
# in progress, with exit code 0: the window manager's close request, a click on "Schließen" and
# its access key Alt+C. The click and the key arrive while the sort holds all other input.
# Usage: close_during_sort.sh PROGRAM CLOSE-REQUEST-TOOL
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1
close_request=$2

# "Schließen": GroupBox1 (16,64) + GroupBox2 (704,144) + the button (8,152), 145x25.
CLOSE_X=$((16 + 704 + 8 + 72)) CLOSE_Y=$((64 + 144 + 152 + 12))

close_by() { # WAY
    case $1 in
    close-request) "$close_request" "$WINDOW" ;;
    click) click_client $CLOSE_X $CLOSE_Y ;;
    alt-c) xdotool key alt+c ;;
    esac
}

start_x
for way in close-request click alt-c; do
    start_program "$program"
    # 1000 runs of 10000 random elements: End on the focused track bar, then the element count
    # by keyboard (three Tabs reach the element-count group, Down five times chooses "10000"),
    # Enter fills, and a click on "Sortieren" (client 16+704+8+72, 64+144+24+12) starts the
    # sort, a few seconds of runs.
    xdotool key End
    xdotool key Tab Tab Tab Down Down Down Down Down Return
    sleep 0.5
    click_client 800 244
    sleep 1.5

    kill -0 "$PROGRAM_PID" || { echo "$way: the program ended before it was closed" >&2; exit 1; }
    start=$(now_ms)
    close_by "$way"
    await_exit 10 || { echo "$way: the program still runs" >&2; exit 1; }
    echo "$way: closed after $(($(now_ms) - start)) ms with exit code $EXIT_STATUS"
    [ "$EXIT_STATUS" -eq 0 ]
done
