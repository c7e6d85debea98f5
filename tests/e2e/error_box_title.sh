#!/usr/bin/env bash
# The error box's title bar reads the program's name alone, as the window system gets it
# (_NET_WM_NAME): Qt appends an application display name to every window title.
# Usage: error_box_title.sh ERROR-BOX-PROBE
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"

start_x
cp "$1" "$E2E_TMP/sortierstatistik"
unset QT_QPA_PLATFORM # ctest runs the window tests offscreen; this one needs the X server
"$E2E_TMP/sortierstatistik" >"$E2E_TMP/probe.log" 2>&1 &
PROGRAM_PID=$!
# A loaded machine can take a while to start it.
box=
deadline=$(($(now_ms) + 30000))
while [ -z "$box" ] && [ "$(now_ms)" -lt "$deadline" ]; do
    sleep 0.05
    box=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name . 2>/dev/null |
        head -n 1 || true)
done
if [ -z "$box" ]; then
    echo "the error box did not appear within 30 s" >&2
    sed 's/^/probe: /' "$E2E_TMP/probe.log" >&2
    exit 1
fi

title=$(xprop -id "$box" -notype _NET_WM_NAME)
echo "$title"
[ "$title" = '_NET_WM_NAME = "sortierstatistik"' ] || { echo "wrong title" >&2; exit 1; }

# OK closes it.
xdotool windowfocus "$box" key Return
await_exit 10
[ "$EXIT_STATUS" -eq 0 ]
