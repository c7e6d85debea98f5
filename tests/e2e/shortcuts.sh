#!/usr/bin/env bash
# Every key the README documents for the main window, pressed with real X input, has its
# effect: the dialogs open (and close again), the files are written, the tick changes what a
# sort times, each paste key puts the clipboard's array in, Escape stops a long sort after the
# run in progress, Alt+W starts over, Enter fills, and Alt+C ends the program with exit code 0.
# Shortcuts that QTest sends straight to a widget can pass offscreen and still do nothing under
# an X server (a key bound twice is ambiguous to Qt there), so only real input counts here.
# Usage: shortcuts.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1

SORT_X=$((16 + 704 + 8 + 72)) SORT_Y=$((64 + 144 + 24 + 12)) # "Sortieren"
# ProgressBarSort (Statistik (912,64) + Fortschritt (16,24) + (16,40)): its first block.
RUN_BAR_X=$((912 + 16 + 16 + 2)) RUN_BAR_Y=$((64 + 24 + 40 + 8))
HIGHLIGHT=308CC6
# The status bar's second panel, right of the first one's 350 pixels.
STOP_X=360 STOP_Y=$((689 + 3))
# The inside of ListBoxUnsorted (GroupBox3 (16,416) + (24,40), 121x161).
UNSORTED_X=$((16 + 24 + 3)) UNSORTED_Y=$((416 + 40 + 3))

step() { echo "$*"; }
fail() {
    take_screenshot "$E2E_TMP/shot.rgb" 2>/dev/null || true
    save_screenshot "$PWD/shortcuts.png" 2>/dev/null || true
    echo "$*; screenshot: $PWD/shortcuts.png" >&2
    exit 1
}

# Presses the key that opens the dialog titled $2, then closes it with Escape.
opens_and_closes() { # KEY TITLE
    xdotool key "$1"
    await_window "^$2\$" 20 || fail "$1 opened no \"$2\""
    # No window manager gives a window that is not modal the focus.
    xdotool windowfocus "$FOUND" 2>/dev/null || true
    sleep 0.3
    xdotool key Escape
    await_no_window "^$2\$" 20 || fail "Escape did not close \"$2\""
    xdotool windowfocus "$WINDOW" 2>/dev/null || true
    sleep 0.3
    step "$1 opened \"$2\""
}

# Saves the arrays in use with Ctrl+Shift+S into $1 and checks that array 1 is $2 (commas).
arrays_are() { # FILE VALUES
    xdotool key ctrl+shift+s
    answer_file_dialog "Felder speichern" "$1"
    await_file "$1" 20
    grep -qx "1,unsortiert,$2" "$1" || fail "array 1 is not $2: $(sed -n 2p "$1")"
}

retry() {
    xdotool key alt+w
    sleep 0.5
}

start_x
start_program "$program"
take_screenshot "$E2E_TMP/shot.rgb"

opens_and_closes ctrl+shift+t "Startwert"
opens_and_closes ctrl+shift+a "Sortierablauf"

xdotool key ctrl+shift+d
answer_file_dialog "Diagramm speichern" "$E2E_TMP/diagramm.png"
await_file "$E2E_TMP/diagramm.png" 20
[ "$(head -c 4 "$E2E_TMP/diagramm.png" | tail -c 3)" = PNG ] || fail "Ctrl+Shift+D wrote no PNG"
step "ctrl+shift+d saved the chart"

printf '10 9 8 7 6 5 4 3 2 1\n' >"$E2E_TMP/zahlen.csv"
xdotool key ctrl+o
answer_file_dialog "Felder laden" "$E2E_TMP/zahlen.csv"
arrays_are "$E2E_TMP/geladen.csv" "10,9,8,7,6,5,4,3,2,1"
step "ctrl+o loaded the file, ctrl+shift+s saved the arrays"

# Each paste key, with its own array on the clipboard; Alt+W makes room for the next.
n=0
for key in ctrl+v shift+Insert ctrl+shift+Insert; do
    retry
    n=$((n + 1))
    values="$n 2 3 4 5 6 7 8 9 $((10 + n))"
    printf '%s\n' "$values" | xclip -selection clipboard
    xdotool key "$key"
    deadline=$(($(now_ms) + 20000))
    until take_screenshot "$E2E_TMP/shot.rgb" &&
        [ "$(count_darker $((0x60)) $UNSORTED_X $UNSORTED_Y 100 150)" -gt 0 ]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "$key pasted nothing"
        sleep 0.2
    done
    arrays_are "$E2E_TMP/eingefuegt$n.csv" "${values// /,}"
    step "$key pasted the array"
done

opens_and_closes ctrl+shift+v "Vergleich der Sortieralgorithmen"

# The tick: the next sort times the textbook implementation, and the saved runs say so.
xdotool key ctrl+shift+l
click_client $SORT_X $SORT_Y
sleep 0.5
xdotool key ctrl+s
answer_file_dialog "Laufzeiten speichern" "$E2E_TMP/lehrbuch.csv"
await_file "$E2E_TMP/lehrbuch.csv" 20
[ "$(sed -n 2p "$E2E_TMP/lehrbuch.csv" | cut -d, -f3)" = lehrbuch ] ||
    fail "after Ctrl+Shift+L the sort did not time the textbook: $(sed -n 2p "$E2E_TMP/lehrbuch.csv")"
step "ctrl+shift+l ticked the textbook, ctrl+s saved its runs"

# Escape: 1000 textbook runs of 10000 elements take minutes; once the first run is done (the
# run bar shows its first block) Escape stops after the run in progress, and the runs made are
# saved, fewer than 1000.
retry
xdotool key Tab # the first control, the track bar
xdotool key End
xdotool key Tab Tab Tab Down Down Down Down Down Return
sleep 0.5
take_screenshot "$E2E_TMP/shot.rgb"
stop_before=$(pixels_digest $STOP_X $STOP_Y 600 13)
click_client $SORT_X $SORT_Y
first_block() {
    [ "$(colours_in $RUN_BAR_X $RUN_BAR_Y 4 1 | awk -v c=$HIGHLIGHT \
        '$2 == c { n += $1 } END { print n + 0 }')" -gt 0 ]
}
deadline=$(($(now_ms) + 120000))
until take_screenshot "$E2E_TMP/shot.rgb" && first_block; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the sort showed no run done"
    sleep 0.2
done
xdotool key Escape
deadline=$(($(now_ms) + 120000))
until take_screenshot "$E2E_TMP/shot.rgb" && [ "$(pixels_digest $STOP_X $STOP_Y 600 13)" != "$stop_before" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no stop text after Escape"
    sleep 0.2
done
xdotool key ctrl+s
answer_file_dialog "Laufzeiten speichern" "$E2E_TMP/abgebrochen.csv"
await_file "$E2E_TMP/abgebrochen.csv" 20
runs=$(($(wc -l <"$E2E_TMP/abgebrochen.csv") - 1))
if [ "$runs" -lt 1 ] || [ "$runs" -ge 1000 ]; then fail "Escape left $runs runs of 1000"; fi
step "escape stopped the sort after $runs of 1000 runs"

# Enter fills after Alt+W: the unsorted list shows numbers again.
retry
take_screenshot "$E2E_TMP/shot.rgb"
[ "$(count_darker $((0x60)) $UNSORTED_X $UNSORTED_Y 100 150)" -eq 0 ] || fail "Alt+W left the list"
xdotool key Return
sleep 0.5
take_screenshot "$E2E_TMP/shot.rgb"
[ "$(count_darker $((0x60)) $UNSORTED_X $UNSORTED_Y 100 150)" -gt 0 ] || fail "Enter did not fill"
step "alt+w started over, Return filled"

xdotool key alt+c
await_exit 20 || fail "Alt+C did not end the program"
step "alt+c ended the program with exit code $EXIT_STATUS"
[ "$EXIT_STATUS" -eq 0 ]
