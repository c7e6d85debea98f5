#!/usr/bin/env bash
# The desktop matches a running window to its menu entry by the window's class (WM_CLASS on
# X11): the class the real program's window gets must be the entry's StartupWMClass, and the
# entry must start this program.
# Usage: desktop_entry.sh PROGRAM DESKTOP_FILE
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
program=$1 entry=$2

start_x
start_program "$program"

# WM_CLASS = "instance", "class"
wm_class=$(xprop -id "$WINDOW" -notype WM_CLASS)
class=$(sed -n 's/^WM_CLASS = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
status=0
[ -n "$class" ] || { echo "the window has no class: $wm_class" >&2; status=1; }
[ "$class" = "$startup_class" ] ||
    { echo "the window's class is \"$class\", the entry's StartupWMClass \"$startup_class\"" >&2
        status=1; }
[ "$exec_program" = "$(basename "$program")" ] ||
    { echo "the entry starts \"$exec_program\", not $(basename "$program")" >&2; status=1; }
[ "$status" -eq 0 ] && echo "window class $class matches ${entry##*/}"
exit "$status"
