#!/usr/bin/env bash
# Closing the window (the window manager's close request) while a long sort runs ends the
# program promptly with exit code 0.
# Usage: close_during_sort.sh PROGRAM CLOSE-REQUEST-TOOL
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1
close_request=$2

start_x
start_program "$program"

# 1000 runs of 10000 random elements: End on the focused track bar, then the element count by
# keyboard (three Tabs reach the element-count group, Down five times chooses "10000"), Enter
# fills, and a click on "Sortieren" (client 16+704+8+72, 64+144+24+12) starts the sort.
xdotool key End
xdotool key Tab Tab Tab Down Down Down Down Down Return
sleep 0.5
click_client 800 244
sleep 1.5

kill -0 "$PROGRAM_PID" || { echo "the program ended before the close request" >&2; exit 1; }
start=$(now_ms)
"$close_request" "$WINDOW"
status=0
for _ in $(seq 200); do
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
if kill -0 "$PROGRAM_PID" 2>/dev/null; then
    echo "the program still runs 10 s after the close request" >&2
    exit 1
fi
wait "$PROGRAM_PID" || status=$?
PROGRAM_PID=
echo "closed after $(( $(now_ms) - start )) ms with exit code $status"
[ "$status" -eq 0 ]
