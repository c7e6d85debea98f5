#!/usr/bin/env bash
# Clicks made while a sort holds the input wait for its end and are delivered then, in the
# order they were made. At 1000 runs the array scroll bar's large step is 500; three clicks
# beside its thumb, near the right end, near the right end again and near the left end, take
# the thumb from array 1 to 501, 1000 and back to 500, the middle. Lost clicks would leave it
# at the left end, clicks in another order (left, right, right) at the right end.
# Usage: input_during_sort.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1

# Client coordinates, from the layout. ProgressBarSort: Statistik (912,64) + Fortschritt
# (16,24) + (16,40), 385 wide; its last block lies within 12 pixels of its inner right end.
RUN_BAR_X=$((912 + 16 + 16)) RUN_BAR_Y=$((64 + 24 + 40 + 8))
HIGHLIGHT=308CC6 # the palette's highlight colour: the progress bar's blocks
# The track of ScrollBarArrayNumber (GroupBox3 (16,416) + (24,232), 681x16) between its
# 16-pixel arrows: x 56 to 704.
TRACK_LEFT=56 TRACK_RIGHT=705 TRACK_Y=$((416 + 232))
SORT_X=$((16 + 704 + 8 + 72)) SORT_Y=$((64 + 144 + 24 + 12)) # "Sortieren"

run_bar_full() {
    [ "$(colours_in $((RUN_BAR_X + 383 - 12)) $RUN_BAR_Y 12 1 | awk -v c=$HIGHLIGHT \
        '$2 == c { n += $1 } END { print n + 0 }')" -gt 0 ]
}

# The thumb is a raised button, the only part of the track with darker edges.
thumb_between() { # FROM TO
    [ "$(count_darker $((0xC0)) "$1" $TRACK_Y $(($2 - $1)) 16)" -gt 0 ]
}

start_x
start_program "$program"

# 1000 runs (End on the focused track bar), then 10000 elements by keyboard (three Tabs reach
# the element-count group, Down five times), which sets the large step to 500; Enter fills.
# The sort takes seconds (minutes under the sanitizers on a busy machine).
xdotool key End
xdotool key Tab Tab Tab Down Down Down Down Down Return
sleep 0.5
click_client $SORT_X $SORT_Y
sleep 0.3

# Ten pixels apart, so that no two clicks make a double click (which pages twice).
for x in $((TRACK_RIGHT - 20)) $((TRACK_RIGHT - 30)) $((TRACK_LEFT + 20)); do
    click_client "$x" $((TRACK_Y + 8))
done
take_screenshot "$E2E_TMP/shot.rgb"
if run_bar_full; then
    echo "the sort ended before the clicks were made: the test needs a longer sort" >&2
    exit 1
fi
echo "three clicks made while the sort runs"

deadline=$(($(now_ms) + 400000))
until take_screenshot "$E2E_TMP/shot.rgb" && run_bar_full; do
    [ "$(now_ms)" -lt "$deadline" ] || { echo "the sort did not end within 400 s" >&2; exit 1; }
    sleep 0.2
done
# The bar fills when the last run starts; the held clicks arrive once it has ended, which on a
# loaded machine (or under the sanitizers) can take seconds more.
middle=$(((TRACK_LEFT + TRACK_RIGHT) / 2))
thumb_in_the_middle() {
    thumb_between $((middle - 30)) $((middle + 30)) &&
        ! thumb_between $TRACK_LEFT $((TRACK_LEFT + 40)) &&
        ! thumb_between $((TRACK_RIGHT - 40)) $TRACK_RIGHT
}
deadline=$(($(now_ms) + 60000))
until take_screenshot "$E2E_TMP/shot.rgb" && thumb_in_the_middle; do
    [ "$(now_ms)" -lt "$deadline" ] || break
    sleep 0.3
done
if ! thumb_in_the_middle; then
    save_screenshot "$PWD/input_during_sort.png"
    echo "the thumb is not in the middle after the sort; screenshot: $PWD/input_during_sort.png" >&2
    exit 1
fi
echo "after the sort the clicks took the thumb to the middle, in their order"
