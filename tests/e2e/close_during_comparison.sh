#!/usr/bin/env bash
# The window manager's close request on the main window while the comparison dialog compares
# (the dialog blocks the window, and Qt alone would drop the request) closes both and ends the
# program promptly, after the run in progress, with exit code 0.
# Usage: close_during_comparison.sh PROGRAM CLOSE-REQUEST-TOOL
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1
close_request=$2

start_x
start_program "$program"
# 1000 arrays of 10000 random elements (as in close_during_sort.sh), filled, then compared:
# minutes of runs.
xdotool key End
xdotool key Tab Tab Tab Down Down Down Down Down Return
sleep 0.5
xdotool key ctrl+shift+v
dialog=
for _ in $(seq 100); do
    dialog=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" \
        --name '^Vergleich der Sortieralgorithmen$' 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || { echo "the comparison dialog did not open" >&2; exit 1; }
sleep 1

start=$(now_ms)
"$close_request" "$WINDOW"
await_exit 10 || { echo "the program still runs after the close request" >&2; exit 1; }
echo "closed after $(($(now_ms) - start)) ms with exit code $EXIT_STATUS"
[ "$EXIT_STATUS" -eq 0 ]
