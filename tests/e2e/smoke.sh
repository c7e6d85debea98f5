#!/usr/bin/env bash
# One working cycle of the real program, driven with real keys and clicks: the window's title
# and icon as the window system has them, then Enter fills, a click sorts, twice Enter changes
# nothing, the scroll bar's arrow browses, "Wiederholen" starts over and "Schließen" ends the
# program with exit code 0.
# After each step a screenshot must show what the step leaves on screen; a check that fails
# keeps its screenshot in the working directory.
# Usage: smoke.sh PROGRAM      (E2E_SHOTS=DIR keeps every step's screenshot there)
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1

# Client coordinates of what is looked at, from the layout (Panel1 lies at 0,0).
GROUP1_X=16 GROUP1_Y=64    # GroupBox1 "Eingabebereich"
GROUP2_X=$((GROUP1_X + 704)) GROUP2_Y=$((GROUP1_Y + 144)) # its GroupBox2 "Steuerung"
GROUP3_X=16 GROUP3_Y=416   # GroupBox3 "Ausgabeseite"
# The chart's axes as FormCreate draws them into its bitmap (304,16 in GroupBox3): the vertical
# one at x=15 for y=10..164, the horizontal one at y=165 for x=15..549.
AXIS_X=$((GROUP3_X + 304 + 15)) AXIS_TOP=$((GROUP3_Y + 16 + 10))
AXIS_Y=$((GROUP3_Y + 16 + 165)) AXIS_RIGHT=$((GROUP3_X + 304 + 549))
# The inside of the two lists (121x161 with a two-pixel frame); rows are 13 pixels high.
UNSORTED_X=$((GROUP3_X + 24 + 2)) SORTED_X=$((GROUP3_X + 176 + 2))
LIST_Y=$((GROUP3_Y + 40 + 2)) LIST_W=117 LIST_H=157 ROW_H=13
SORTED_FRAME_X=$((GROUP3_X + 176)) SORTED_FRAME_Y=$((GROUP3_Y + 40))
# ProgressBarSort: Statistik (912,64) + Fortschritt (16,24) + (16,40), 385x16. Its inner row
# runs from x+2 to x+382; whole blocks leave at most a block's width empty at the right.
PROGRESS_X=$((912 + 16 + 16)) PROGRESS_Y=$((64 + 24 + 40 + 8))
# The track of ScrollBarArrayNumber (GroupBox3 + (24,232), 681x16) between its 16-pixel arrows,
# a left and a right stretch of 40 pixels that hold the thumb at position 1 and 2.
TRACK_Y=$((GROUP3_Y + 232))
TRACK_LEFT=$((GROUP3_X + 24 + 16)) TRACK_RIGHT=$((GROUP3_X + 24 + 681 - 16 - 40))
ARRAY_NUMBER_X=$((GROUP3_X + 820 + 2)) ARRAY_NUMBER_Y=$((GROUP3_Y + 224 + 2)) # EditArrayNumber
SORT_X=$((GROUP2_X + 8 + 2)) SORT_Y=$((GROUP2_Y + 24 + 2))                 # ButtonSort's face

RED=FF0000
WHITE=FFFFFF
HIGHLIGHT=308CC6 # the palette's highlight colour: the progress bar's blocks

# ---- pixel predicates on the last screenshot; on failure they say why in REASON ----

count_of() { # COLOUR X Y W H: how many pixels of the rectangle have the colour
    colours_in "$2" "$3" "$4" "$5" | awk -v c="$1" '$2 == c { n += $1 } END { print n + 0 }'
}

all_of() { # COLOUR X Y W H
    local n
    n=$(count_of "$@")
    [ "$n" -eq $(($4 * $5)) ] || {
        REASON="$(($4 * $5 - n)) of $(($4 * $5)) pixels at client ($2,$3) ${4}x$5 are not #$1"
        return 1
    }
}

none_of() { # COLOUR X Y W H
    local n
    n=$(count_of "$@")
    [ "$n" -eq 0 ] || { REASON="$n pixels at client ($2,$3) ${4}x$5 are #$1"; return 1; }
}

dark_count() { # X Y W H: pixels of text (every channel below 0x60)
    count_darker $((0x60)) "$@"
}

has_text() { # WHAT X Y W H
    [ "$(dark_count "$2" "$3" "$4" "$5")" -gt 0 ] || { REASON="no text in $1"; return 1; }
}

no_text() { # WHAT X Y W H
    local n
    n=$(dark_count "$2" "$3" "$4" "$5")
    [ "$n" -eq 0 ] || { REASON="$n text pixels in $1"; return 1; }
}

# The track is a checker of white and the 3-D face colour; only the thumb, a raised button,
# brings darker edges.
thumb_in() { # WHERE X
    [ "$(count_darker $((0xC0)) "$2" "$TRACK_Y" 40 16)" -gt 0 ] ||
        { REASON="no scroll bar thumb at the $1 end"; return 1; }
}

no_thumb_in() { # WHERE X
    thumb_in "$@" && { REASON="the scroll bar thumb is at the $1 end"; return 1; }
    return 0
}

# ---- the states each step must leave ----

axes_drawn() {
    all_of $RED $AXIS_X $AXIS_TOP 1 $((AXIS_Y - AXIS_TOP)) &&
        all_of $RED $AXIS_X $AXIS_Y $((AXIS_RIGHT - AXIS_X + 1)) 1 &&
        none_of $RED $((AXIS_X - 1)) $((AXIS_TOP - 1)) 1 $((AXIS_Y - AXIS_TOP + 2)) &&
        none_of $RED $AXIS_X $((AXIS_TOP - 1)) 1 1 &&
        none_of $RED $((AXIS_RIGHT + 1)) $AXIS_Y 1 1 &&
        none_of $RED $((AXIS_X + 1)) $((AXIS_Y + 1)) $((AXIS_RIGHT - AXIS_X)) 1
}

sorted_list_hidden() {
    all_of "$INFO" $SORTED_FRAME_X $SORTED_FRAME_Y 121 161
}

# Ten elements fill rows 1 to 10; below them the list is empty.
ten_rows_in() { # WHAT X
    has_text "row 1 of the $1 list" "$2" $LIST_Y $LIST_W $ROW_H &&
        has_text "row 10 of the $1 list" "$2" $((LIST_Y + 9 * ROW_H)) $LIST_W $ROW_H &&
        all_of $WHITE "$2" $((LIST_Y + 10 * ROW_H)) $LIST_W $((LIST_H - 10 * ROW_H))
}

progress_empty() {
    none_of $HIGHLIGHT $PROGRESS_X $PROGRESS_Y 385 1
}

progress_full() {
    # The first block, and a block within a block's width of the right end.
    if [ "$(count_of $HIGHLIGHT $((PROGRESS_X + 2)) $PROGRESS_Y 12 1)" -eq 0 ] ||
        [ "$(count_of $HIGHLIGHT $((PROGRESS_X + 383 - 12)) $PROGRESS_Y 12 1)" -eq 0 ]; then
        REASON="the run progress bar is not full"
        return 1
    fi
}

at_start() {
    # The output group's background between the two lists, which a hidden list leaves to show,
    # is taken from the first screenshot that shows the window as it starts.
    INFO=$(colours_in $((GROUP3_X + 160)) $((GROUP3_Y + 120)) 1 1 | cut -d' ' -f2)
    [ "$INFO" != $WHITE ] || { REASON="the output group is white like a list"; return 1; }
    axes_drawn && all_of $WHITE $UNSORTED_X $LIST_Y $LIST_W $LIST_H && sorted_list_hidden &&
        no_text "Sortieren (disabled)" $SORT_X $SORT_Y 141 21 && progress_empty &&
        thumb_in left $TRACK_LEFT && no_thumb_in right $TRACK_RIGHT
}

filled() {
    axes_drawn && ten_rows_in unsorted $UNSORTED_X && sorted_list_hidden &&
        has_text "Sortieren (enabled)" $SORT_X $SORT_Y 141 21 && progress_empty
}

sorted() {
    axes_drawn && ten_rows_in unsorted $UNSORTED_X && ten_rows_in sorted $SORTED_X &&
        no_text "Sortieren (disabled)" $SORT_X $SORT_Y 141 21 && progress_full
}

browsed() {
    axes_drawn && thumb_in right $TRACK_RIGHT && no_thumb_in left $TRACK_LEFT &&
        ten_rows_in unsorted $UNSORTED_X && ten_rows_in sorted $SORTED_X && progress_full ||
        return 1
    # Array 2 instead of array 1: another field number, and other elements (ten equal random
    # elements in a row would be needed to look alike).
    [ "$(pixels_digest $ARRAY_NUMBER_X $ARRAY_NUMBER_Y 41 22)" != "$NUMBER_BEFORE" ] ||
        { REASON="the field number did not change"; return 1; }
    [ "$(pixels_digest $UNSORTED_X $LIST_Y $LIST_W $LIST_H)" != "$UNSORTED_BEFORE" ] ||
        { REASON="the unsorted list still shows the same elements"; return 1; }
}

retried() {
    axes_drawn && all_of $WHITE $UNSORTED_X $LIST_Y $LIST_W $LIST_H && sorted_list_hidden &&
        progress_empty && no_thumb_in left $TRACK_LEFT && no_thumb_in right $TRACK_RIGHT
}

# Takes screenshots until the state shows, for up to 10 s. A state that does not show keeps
# the last screenshot as smoke-STEP.png in the working directory.
step=0
await() { # STEP-NAME STATE
    local deadline=$(($(now_ms) + 10000))
    step=$((step + 1))
    while :; do
        take_screenshot "$E2E_TMP/shot.rgb"
        REASON=
        if "$2"; then
            [ -n "${E2E_SHOTS:-}" ] && save_screenshot "$E2E_SHOTS/smoke-$step-$1.png"
            echo "step $step ($1): ok"
            return 0
        fi
        if [ "$(now_ms)" -ge "$deadline" ]; then
            local file
            file="$PWD/smoke-$step-$1.png"
            save_screenshot "$file"
            echo "step $step ($1): $REASON after 10 s; screenshot: $file" >&2
            return 1
        fi
        sleep 0.1
    done
}

start_x
start_program "$program"

await start at_start

# The window system gets the window's own title and its 32 x 32 icon, for the task bar and the
# window switcher.
title=$(xprop -id "$WINDOW" -notype _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME = "Statistik Sortieralgorithmen"' ] ||
    { echo "step $step (start): the window system has $title" >&2; exit 1; }
xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (32 x 32)' ||
    { echo "step $step (start): the window has no 32 x 32 icon (_NET_WM_ICON)" >&2; exit 1; }

# The track bar has the focus; Enter presses the default button "Felder definiert Füllen".
xdotool key Return
await fill filled

click_client $((GROUP2_X + 8 + 72)) $((GROUP2_Y + 24 + 12)) # Sortieren
await sort sorted

# The clicked "Sortieren" disabled itself and took the focus with it: Enter presses only the
# default button, disabled now, so twice Enter changes nothing. (Handed on to "Wiederholen" and
# "Schließen", the focus made them wipe the results and end the program.) The keys are handled
# before the click of the next step, which needs the results.
xdotool key Return
xdotool key Return
sleep 0.3
kill -0 "$PROGRAM_PID" || { echo "step $step (sort): Enter ended the program" >&2; exit 1; }
await "enter twice" sorted
NUMBER_BEFORE=$(pixels_digest $ARRAY_NUMBER_X $ARRAY_NUMBER_Y 41 22)
UNSORTED_BEFORE=$(pixels_digest $UNSORTED_X $LIST_Y $LIST_W $LIST_H)

click_client $((GROUP3_X + 24 + 681 - 8)) $((TRACK_Y + 8)) # the scroll bar's right arrow
await browse browsed

click_client $((GROUP2_X + 8 + 72)) $((GROUP2_Y + 120 + 12)) # Wiederholen
await retry retried

click_client $((GROUP2_X + 8 + 72)) $((GROUP2_Y + 152 + 12)) # Schließen
await_exit 10
echo "step $((step + 1)) (close): exit code $EXIT_STATUS"
[ "$EXIT_STATUS" -eq 0 ]
