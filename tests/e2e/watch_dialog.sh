#!/usr/bin/env bash
# "Sortierablauf" on a real X server with real keys: Enter fills, Ctrl+Shift+A opens the dialog
# on the shown array, Alt+E does one step and the screen shows the compared pair in orange,
# Alt+S plays the run to its end and the screen shows every bar green, in its final place.
# Usage: watch_dialog.sh PROGRAM   (a failing check keeps its screenshot in the working folder)
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1

COMPARED=E69F00
FINAL=009E73

start_x
start_program "$program"
xdotool key --clearmodifiers Return
sleep 0.5
xdotool key --clearmodifiers ctrl+shift+a

dialog=
for _ in $(seq 200); do
    dialog=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^Sortierablauf$' \
        2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.05
done
[ -n "$dialog" ] || { echo "Ctrl+Shift+A opened no \"Sortierablauf\"" >&2; exit 1; }
WINDOW=$dialog
xdotool windowfocus "$WINDOW" 2>/dev/null || true
sleep 0.3
# shellcheck disable=SC2034 # read by take_screenshot through client_to_screen
read -r WIDTH HEIGHT < <(xdotool getwindowgeometry --shell "$WINDOW" |
    sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | paste -sd' ')

# The bars lie in the left part of the dialog, between the array's row and the counters; the
# legend, with a swatch of every colour, lies to the right of it.
count_of() { # COLOUR: pixels of the bars in that colour
    colours_in 8 40 $((WIDTH * 7 / 10)) $((HEIGHT - 120)) |
        awk -v c="$1" '$2 == c { n += $1 } END { print n + 0 }'
}

fail() {
    save_screenshot "$PWD/watch_dialog.png"
    echo "$1; screenshot: $PWD/watch_dialog.png" >&2
    exit 1
}

xdotool key --clearmodifiers alt+e
sleep 0.5
take_screenshot "$E2E_TMP/shot.rgb"
# Two bars of at least one pixel's height and some 40 pixels' width.
[ "$(count_of "$COMPARED")" -ge 40 ] || fail "no compared pair in orange after a single step"
[ "$(count_of "$FINAL")" -eq 0 ] || fail "bars green before the run ended"

xdotool key --clearmodifiers alt+s
deadline=$(($(now_ms) + 30000))
until take_screenshot "$E2E_TMP/shot.rgb" && [ "$(count_of "$COMPARED")" -eq 0 ] &&
    [ "$(count_of "$FINAL")" -ge 400 ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the run did not end with every bar green"
    sleep 0.3
done
echo "Sortierablauf: a step in orange, the end in green"
