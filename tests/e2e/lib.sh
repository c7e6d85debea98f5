# Shared by the end-to-end tests: a virtual X server of their own and the program on it.
# Usage: source lib.sh; start_x; start_program PATH; ...; the EXIT trap cleans up.

E2E_SCREEN=${E2E_SCREEN:-1920x1080x24}

# In the sanitizer build: AddressSanitizer's check of strndup() reports a read at the end of an
# X server reply inside the X keyboard library (libxkbcommon-x11, which Qt's xcb plugin calls
# while the application starts). That is third-party code outside our reach, and our own code
# does not call strndup, so that one check is switched off for the programs these tests start.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_strndup=0"

# Scratch files of the test, removed at exit.
E2E_TMP=$(mktemp -d)

start_x() {
    local n _
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] && continue
        # -noreset: by default the server resets when its last client leaves, and a client
        # that connects meanwhile (the program, right after the check below) is turned away.
        Xvfb ":$n" -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset >/dev/null 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 100); do
            # Another test may have taken the number a moment earlier: its server holds the
            # lock and ours ends without touching its socket. The display is ours once the
            # lock names our server.
            kill -0 "$XVFB_PID" 2>/dev/null || break
            if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$XVFB_PID" ] &&
                DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    done
    echo "no display of our own between :90 and :140" >&2
    return 1
}

# Runs under set -e as well: a program that already ended must not stop the clean-up before
# the server is gone.
stop_all() {
    if [ -n "${PROGRAM_PID:-}" ]; then
        kill "$PROGRAM_PID" 2>/dev/null || true
    fi
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$E2E_TMP"
}
trap stop_all EXIT

# Starts the program and waits until its main window is mapped; sets PROGRAM_PID and WINDOW.
start_program() {
    unset QT_QPA_PLATFORM
    local log=${E2E_LOG:-$E2E_TMP/program.log}
    "$1" >"$log" 2>&1 &
    PROGRAM_PID=$!
    # A loaded machine can take a few seconds to start it.
    local deadline=$(($(now_ms) + 20000))
    while [ "$(now_ms)" -lt "$deadline" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; do
        WINDOW=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" \
            --name '^Statistik Sortieralgorithmen$' 2>/dev/null | head -n 1 || true)
        if [ -n "$WINDOW" ]; then
            # No window manager gives it the focus: keys typed below must reach it.
            xdotool windowfocus "$WINDOW" 2>/dev/null || true
            sleep 0.2
            return 0
        fi
        sleep 0.05
    done
    if kill -0 "$PROGRAM_PID" 2>/dev/null; then
        echo "the main window did not appear" >&2
    else
        local status=0
        wait "$PROGRAM_PID" || status=$?
        PROGRAM_PID=
        echo "the program ended with exit code $status before its window appeared" >&2
    fi
    sed 's/^/program: /' "$log" >&2
    return 1
}

# The screen position of a point given in the window's client coordinates. xwininfo's
# absolute position, not xdotool's: under a window manager that frames the window, xdotool adds
# the client's offset in its frame a second time.
client_to_screen() {
    local x y
    read -r x y < <(xwininfo -id "$WINDOW" |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    echo "$((x + $1)) $((y + $2))"
}

click_client() {
    # shellcheck disable=SC2046
    xdotool mousemove $(client_to_screen "$1" "$2") click 1
}

now_ms() { date +%s%3N; }

# Waits up to $2 seconds for a visible window of the program titled $1 (a pattern); sets FOUND.
await_window() {
    local deadline=$(($(now_ms) + $2 * 1000))
    FOUND=
    while [ -z "$FOUND" ] && [ "$(now_ms)" -lt "$deadline" ]; do
        FOUND=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name "$1" 2>/dev/null |
            head -n 1 || true)
        [ -n "$FOUND" ] || sleep 0.1
    done
    [ -n "$FOUND" ]
}

# Waits up to $2 seconds until no visible window of the program is titled $1.
await_no_window() {
    local deadline=$(($(now_ms) + $2 * 1000))
    while xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name "$1" >/dev/null 2>&1; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Answers the file dialog titled $1 with the path $2: types it as the file name and presses
# Enter. A file that saving writes must not exist yet (the dialog would ask first).
answer_file_dialog() {
    await_window "^$1\$" 20 || { echo "no file dialog \"$1\"" >&2; return 1; }
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    await_no_window "^$1\$" 20 || return 1
    # Back to the main window, as a window manager would hand the focus back.
    xdotool windowfocus "$WINDOW" 2>/dev/null || true
    sleep 0.3
}

# Waits up to $2 seconds for the file $1 to exist.
await_file() {
    local deadline=$(($(now_ms) + $2 * 1000))
    until [ -s "$1" ]; do
        [ "$(now_ms)" -lt "$deadline" ] || { echo "$1 was not written" >&2; return 1; }
        sleep 0.1
    done
}

# Waits up to $1 seconds for the program to end; sets EXIT_STATUS to its exit code.
# shellcheck disable=SC2034 # EXIT_STATUS is read by the scripts that source this file
await_exit() {
    local _
    for _ in $(seq $(($1 * 20))); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$PROGRAM_PID" 2>/dev/null; then
        echo "the program still runs $1 s later" >&2
        return 1
    fi
    EXIT_STATUS=0
    wait "$PROGRAM_PID" || EXIT_STATUS=$?
    PROGRAM_PID=
}

# Screenshots for pixel checks: the whole screen as raw 8-bit RGB, which is quick to take and
# lets convert read just the rectangle asked for (-extract), and the window's position at that
# moment, so that checks can name client coordinates.
take_screenshot() {
    SHOT=$1
    import -window root -depth 8 "rgb:$SHOT"
    read -r SHOT_X SHOT_Y < <(client_to_screen 0 0)
}

# The colours in a client rectangle X Y W H of the last screenshot, one "COUNT RRGGBB" line
# each (upper-case hex).
colours_in() {
    convert -size "${E2E_SCREEN%x*}" -depth 8 -extract "$3x$4+$((SHOT_X + $1))+$((SHOT_Y + $2))" \
        "rgb:$SHOT" -format %c histogram:info:- |
        sed -n 's/^ *\([0-9]*\):.*#\([0-9A-Fa-f]\{6\}\).*/\1 \2/p'
}

# How many pixels of a client rectangle X Y W H of the last screenshot are darker than LIMIT
# (0..255) in every channel.
count_darker() { # LIMIT X Y W H
    local limit=$1 count hex n=0
    shift
    while read -r count hex; do
        if ((16#${hex:0:2} < limit && 16#${hex:2:2} < limit && 16#${hex:4:2} < limit)); then
            n=$((n + count))
        fi
    done < <(colours_in "$@")
    echo "$n"
}

# A digest of the pixels in a client rectangle X Y W H of the last screenshot.
pixels_digest() {
    convert -size "${E2E_SCREEN%x*}" -depth 8 -extract "$3x$4+$((SHOT_X + $1))+$((SHOT_Y + $2))" \
        "rgb:$SHOT" rgb:- | md5sum | cut -d' ' -f1
}

# Writes the last screenshot as a PNG file.
save_screenshot() {
    convert -size "${E2E_SCREEN%x*}" -depth 8 "rgb:$SHOT" "png:$1"
}
