#!/usr/bin/env bash
# The window opens on the screen, under a window manager that frames it (openbox): on a large
# screen at its laid-out position (client area at 221,228); on a screen that is too small,
# moved so that its frame lies in the screen where it fits and starts at the screen's left or
# top edge where it does not, so that the title bar stays in view. Where the frame fits the
# screen's height, the status bar, the window's bottom row, must show on screen.
# Usage: window_placement.sh PROGRAM      (E2E_SHOTS=DIR keeps a screenshot per screen there)
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1

CLIENT_W=1369 CLIENT_H=708

# Waits until a window manager has announced itself on the display.
await_window_manager() {
    local _
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "openbox did not start" >&2
    return 1
}

# Sets CLIENT_X CLIENT_Y (the client area on the screen) and LEFT RIGHT TOP BOTTOM (the
# frame's extents, as the window manager publishes them).
read_placement() {
    CLIENT_X=$(xwininfo -id "$WINDOW" | sed -n 's/^ *Absolute upper-left X: *//p')
    CLIENT_Y=$(xwininfo -id "$WINDOW" | sed -n 's/^ *Absolute upper-left Y: *//p')
    read -r LEFT RIGHT TOP BOTTOM < <(xprop -id "$WINDOW" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)$/\1 \2 \3 \4/p')
}

# Frame edges: left, top, right and bottom (exclusive).
frame() {
    echo "$((CLIENT_X - LEFT)) $((CLIENT_Y - TOP)) $((CLIENT_X + CLIENT_W + RIGHT))" \
        "$((CLIENT_Y + CLIENT_H + BOTTOM))"
}

# Whether the window lies where it should on the screen of the current round; says why not in
# REASON.
placed() {
    read_placement
    read -r frame_left frame_top frame_right frame_bottom < <(frame)
    REASON=
    if [ "${TOP:-0}" -eq 0 ]; then
        REASON="the window manager drew no frame"
        return 1
    fi
    case $screen in
    1920x1080)
        [ "$CLIENT_X,$CLIENT_Y" = 221,228 ] || REASON="not at the laid-out position"
        ;;
    1366x768)
        # Too wide by a few pixels: against the left edge. High enough: moved up until its
        # frame's bottom edge meets the screen's.
        [ "$frame_left" -eq 0 ] || REASON="the frame does not start at the left edge"
        [ "$frame_bottom" -eq "$height" ] || REASON="the frame does not end at the bottom edge"
        ;;
    1280x720)
        [ "$frame_left,$frame_top" = 0,0 ] || REASON="the frame is not in the top-left corner"
        ;;
    esac
    [ -z "$REASON" ]
}

fail() {
    local file=$PWD/window_placement-$screen.png
    save_screenshot "$file"
    echo "$screen: $1 (client at $CLIENT_X,$CLIENT_Y, frame extents" \
        "$LEFT,$RIGHT,$TOP,$BOTTOM); screenshot: $file" >&2
    exit 1
}

for screen in 1920x1080 1366x768 1280x720; do
    # shellcheck disable=SC2034 # read by start_x in lib.sh
    E2E_SCREEN=${screen}x24
    height=${screen#*x}
    start_x
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    await_window_manager
    start_program "$program"
    # The window manager frames the window as it maps it; the program places the frame when
    # it is first shown, a moment later.
    deadline=$(($(now_ms) + 5000))
    until placed || [ "$(now_ms)" -ge "$deadline" ]; do
        sleep 0.1
    done
    # shellcheck disable=SC2034 # read by colours_in and save_screenshot in lib.sh
    SHOT=$E2E_TMP/shot.rgb SHOT_X=$CLIENT_X SHOT_Y=$CLIENT_Y
    import -window root -depth 8 "rgb:$SHOT"
    [ -z "$REASON" ] || fail "$REASON"
    [ -n "${E2E_SHOTS:-}" ] && save_screenshot "$E2E_SHOTS/window_placement-$screen.png"
    if [ "$frame_bottom" -le "$height" ]; then
        # The status bar's first panel says when the program started.
        [ "$(count_darker $((0x60)) 10 $((CLIENT_H - 17)) 340 15)" -gt 0 ] ||
            fail "the status bar does not show"
    fi
    echo "$screen: client area at $CLIENT_X,$CLIENT_Y, frame $frame_left,$frame_top to" \
        "$frame_right,$frame_bottom"

    kill "$PROGRAM_PID" "$WM_PID" "$XVFB_PID"
    wait "$PROGRAM_PID" "$WM_PID" "$XVFB_PID" 2>/dev/null || true
    PROGRAM_PID='' XVFB_PID=''
done
