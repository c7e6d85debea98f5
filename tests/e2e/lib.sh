# Shared by the end-to-end tests: a virtual X server of their own and the program on it.
# Usage: source lib.sh; start_x; start_program PATH; ...; the EXIT trap cleans up.

E2E_SCREEN=${E2E_SCREEN:-1920x1080x24}

start_x() {
    local n
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 "$E2E_SCREEN" -nolisten tcp >/dev/null 2>&1 &
            XVFB_PID=$!
            export DISPLAY=":$n"
            local _
            for _ in $(seq 100); do
                xdpyinfo >/dev/null 2>&1 && return 0
                sleep 0.05
            done
            echo "Xvfb on :$n did not start" >&2
            return 1
        fi
    done
    echo "no free display number" >&2
    return 1
}

stop_all() {
    [ -n "${PROGRAM_PID:-}" ] && kill "$PROGRAM_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
}
trap stop_all EXIT

# Starts the program and waits until its main window is mapped; sets PROGRAM_PID and WINDOW.
start_program() {
    unset QT_QPA_PLATFORM
    "$1" >"${E2E_LOG:-/dev/null}" 2>&1 &
    PROGRAM_PID=$!
    local _
    for _ in $(seq 200); do
        WINDOW=$(xdotool search --onlyvisible --name '^Statistik Sortieralgorithmen$' 2>/dev/null | head -n 1 || true)
        if [ -n "$WINDOW" ]; then
            # No window manager gives it the focus: keys typed below must reach it.
            xdotool windowfocus "$WINDOW" 2>/dev/null || true
            sleep 0.2
            return 0
        fi
        sleep 0.05
    done
    echo "the main window did not appear" >&2
    return 1
}

# The screen position of a point given in the window's client coordinates.
client_to_screen() {
    local x y
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
    echo "$((X + $1)) $((Y + $2))"
}

click_client() {
    # shellcheck disable=SC2046
    xdotool mousemove $(client_to_screen "$1" "$2") click 1
}

now_ms() { date +%s%3N; }
