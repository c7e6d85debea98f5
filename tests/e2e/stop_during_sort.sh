#!/usr/bin/env bash
# A long sort stopped with real X input while it holds every other input:
# 1. Escape stops it after the run in progress: the window is as after a sort, its status bar
#    says when it stopped, the runs made are saved (fewer than were asked for, each sorted), and
#    an array the sort did not reach shows no sorted list and no times;
# 2. a click on "Wiederholen" stops the next sort as well and starts over, the held click
#    handled as soon as the run in progress has ended.
# The sort is 1000 textbook runs of Bubble-Sort on 10000 elements, minutes on any machine; the
# steps wait for what the window shows (the run bar's first block, the stop text), never for a
# time.
# Usage: stop_during_sort.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1

SORT_X=$((16 + 704 + 8 + 72)) SORT_Y=$((64 + 144 + 24 + 12))   # "Sortieren"
RETRY_X=$((16 + 704 + 8 + 72)) RETRY_Y=$((64 + 144 + 120 + 12)) # "Wiederholen"
RUN_BAR_X=$((912 + 16 + 16 + 2)) RUN_BAR_Y=$((64 + 24 + 40 + 8))
HIGHLIGHT=308CC6
STOP_X=360 STOP_Y=$((689 + 3)) # the status bar's second panel
# The insides of the two lists (GroupBox3 (16,416) + (24,40) and + (176,40), 121x161).
UNSORTED_X=$((16 + 24 + 3)) SORTED_X=$((16 + 176 + 3)) LIST_Y=$((416 + 40 + 3))
# The track of the array scroll bar (GroupBox3 + (24,232), 681x16), near its right end.
TRACK_RIGHT_X=$((16 + 24 + 681 - 16 - 20)) TRACK_Y=$((416 + 232 + 8))
# "Endsekunden" (Statistik (912,64) + GroupBox4 (16,272) + (352,120), 33x21).
END_SECOND_X=$((912 + 16 + 352 + 3)) END_SECOND_Y=$((64 + 272 + 120 + 3))

fail() {
    take_screenshot "$E2E_TMP/shot.rgb" 2>/dev/null || true
    save_screenshot "$PWD/stop_during_sort.png" 2>/dev/null || true
    echo "$*; screenshot: $PWD/stop_during_sort.png" >&2
    exit 1
}
text_in() { count_darker $((0x60)) "$@"; }
first_block() {
    [ "$(colours_in $RUN_BAR_X $RUN_BAR_Y 4 1 | awk -v c=$HIGHLIGHT \
        '$2 == c { n += $1 } END { print n + 0 }')" -gt 0 ]
}
# Waits up to $1 seconds for the condition $2... on a fresh screenshot.
await_shown() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until take_screenshot "$E2E_TMP/shot.rgb" && "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
# Fills 1000 arrays of 10000 elements (the focus on the track bar) and starts the sort; returns
# once its first run is done.
sort_long() {
    xdotool key End
    xdotool key Tab Tab Tab Down Down Down Down Down Return
    sleep 0.5
    click_client $SORT_X $SORT_Y
    await_shown 120 first_block || fail "the sort showed no run done"
}

start_x
start_program "$program"
xdotool key ctrl+shift+l
sort_long
# The stop text is the first text of the status bar's second panel.
take_screenshot "$E2E_TMP/shot.rgb"
[ "$(text_in $STOP_X $STOP_Y 600 13)" -eq 0 ] || fail "a stop text before the sort stopped"
xdotool key Escape
stop_written() { [ "$(text_in $STOP_X $STOP_Y 600 13)" -gt 0 ]; }
await_shown 120 stop_written || fail "no stop text after Escape"
echo "Escape stopped the sort"

xdotool key ctrl+s
answer_file_dialog "Laufzeiten speichern" "$E2E_TMP/laeufe.csv"
await_file "$E2E_TMP/laeufe.csv" 20
runs=$(($(wc -l <"$E2E_TMP/laeufe.csv") - 1))
if [ "$runs" -lt 1 ] || [ "$runs" -ge 1000 ]; then fail "Escape left $runs runs of 1000"; fi
[ "$(tail -n +2 "$E2E_TMP/laeufe.csv" | cut -d, -f1 | tr '\n' ' ')" = "$(seq -s ' ' 1 "$runs") " ] ||
    fail "the saved runs are not 1 to $runs"
[ "$(tail -n +2 "$E2E_TMP/laeufe.csv" | cut -d, -f9,10 | sort -u)" = "ja,ja" ] ||
    fail "a saved run is not sorted"
echo "the $runs runs made are saved, each sorted"

# Array 1000, which the sort did not reach: two clicks beside the thumb page there (the large
# step is 500). Its numbers show; its sorted list and times stay empty.
xdotool windowfocus "$WINDOW" 2>/dev/null || true
take_screenshot "$E2E_TMP/shot.rgb"
[ "$(text_in $SORTED_X $LIST_Y 100 150)" -gt 0 ] || fail "no sorted list after the stop"
click_client $TRACK_RIGHT_X $TRACK_Y
sleep 0.3
click_client $((TRACK_RIGHT_X - 10)) $TRACK_Y
sleep 0.5
take_screenshot "$E2E_TMP/shot.rgb"
[ "$(text_in $UNSORTED_X $LIST_Y 100 150)" -gt 0 ] || fail "array 1000 has no numbers"
[ "$(text_in $SORTED_X $LIST_Y 100 150)" -eq 0 ] || fail "array 1000 has a sorted list"
[ "$(text_in $END_SECOND_X $END_SECOND_Y 26 14)" -eq 0 ] || fail "array 1000 has times"
echo "array 1000, not reached, shows no sorted list and no times"

# "Wiederholen" during the next sort: the sort stops, and the window starts over: the run bar
# empties and the sorted list goes.
xdotool key alt+w
sleep 0.5
xdotool key Tab # the first control, the track bar
sort_long
click_client $RETRY_X $RETRY_Y
started_over() {
    ! first_block && [ "$(colours_in $SORTED_X $LIST_Y 100 150 | awk \
        '$2 == "FFFFFF" { n += $1 } END { print n + 0 }')" -eq 0 ]
}
await_shown 120 started_over || fail "Wiederholen did not stop the sort and start over"
echo "a click on Wiederholen stopped the sort and started over"

xdotool key alt+c
await_exit 20 || fail "Alt+C did not end the program"
[ "$EXIT_STATUS" -eq 0 ]
