#!/usr/bin/env bash
# With real input on a real X server:
# 1. keys pressed during a long sort wait for its end; the comparison's shortcut then opens the
#    modal comparison, and "Wiederholen"'s access key pressed after it does not reach the
#    window behind the dialog, which still shows the sorted arrays afterwards;
# 2. saving the runs into a pipe nobody reads leaves the window alive: a dialog says what it
#    waits for, Escape ends the wait, and the program then closes as usual with exit code 0.
# Usage: dialogs_after_held_input.sh PROGRAM CLOSE-REQUEST-TOOL
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1
close_request=$2

# ProgressBarSort's last blocks, as in input_during_sort.sh.
RUN_BAR_X=$((912 + 16 + 16)) RUN_BAR_Y=$((64 + 24 + 40 + 8))
HIGHLIGHT=308CC6
# ListBoxSorted: GroupBox3 (16,416) + (176,40), 121x161; white while it shows an array.
SORTED_X=$((16 + 176 + 4)) SORTED_Y=$((416 + 40 + 4))
SORT_X=$((16 + 704 + 8 + 72)) SORT_Y=$((64 + 144 + 24 + 12))

run_bar_full() {
    [ "$(colours_in $((RUN_BAR_X + 383 - 12)) $RUN_BAR_Y 12 1 | awk -v c=$HIGHLIGHT \
        '$2 == c { n += $1 } END { print n + 0 }')" -gt 0 ]
}

start_x
start_program "$program"
xdotool key End
xdotool key Tab Tab Tab Down Down Down Down Down Return
sleep 0.5
click_client $SORT_X $SORT_Y
sleep 0.3
xdotool key ctrl+shift+v
xdotool key alt+w
take_screenshot "$E2E_TMP/shot.rgb"
if run_bar_full; then
    echo "the sort ended before the keys were pressed: the test needs a longer sort" >&2
    exit 1
fi
echo "Ctrl+Shift+V and Alt+W pressed while the sort runs"

await_window '^Vergleich der Sortieralgorithmen$' 120 ||
    { echo "the held shortcut did not open the comparison" >&2; exit 1; }
comparison=$FOUND
sleep 0.5
"$close_request" "$comparison"
for _ in $(seq 100); do
    xdotool search --all --onlyvisible --pid "$PROGRAM_PID" \
        --name '^Vergleich der Sortieralgorithmen$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool windowfocus "$WINDOW" 2>/dev/null || true
sleep 0.5
take_screenshot "$E2E_TMP/shot.rgb"
white=$(colours_in $SORTED_X $SORTED_Y 100 100 | awk '$2 == "FFFFFF" { n += $1 } END { print n + 0 }')
if [ "$white" -lt 1000 ]; then
    save_screenshot "$PWD/dialogs_after_held_input.png"
    echo "the sorted list is gone: the held Alt+W reached the window behind the dialog;" \
        "screenshot: $PWD/dialogs_after_held_input.png" >&2
    exit 1
fi
echo "the comparison opened, and the window behind it kept its sorted arrays"

# Named with the suffix that the file dialog would add otherwise.
mkfifo "$E2E_TMP/leser.csv"
xdotool key ctrl+s
await_window '^Laufzeiten speichern$' 20 || { echo "no file dialog" >&2; exit 1; }
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$E2E_TMP/leser.csv"
xdotool key Return
# The file exists: the file dialog asks before replacing it.
sleep 0.5
xdotool key alt+j
await_window '^Speichern$' 20 || { echo "no dialog says what saving waits for" >&2; exit 1; }
echo "saving into the pipe waits, and says so"
sleep 0.5
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^Speichern$' >/dev/null 2>&1 ||
        break
    sleep 0.1
done
kill -0 "$PROGRAM_PID" || { echo "the program ended when the wait was cancelled" >&2; exit 1; }
"$close_request" "$WINDOW"
await_exit 10
echo "after the cancelled wait the program closed with exit code $EXIT_STATUS"
[ "$EXIT_STATUS" -eq 0 ]
