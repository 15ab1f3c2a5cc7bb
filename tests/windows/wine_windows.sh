# Sourced by the scripts that drive the program under Wine.

# Prints the id of the newest visible window whose title matches the pattern
# $1, waiting up to $2 seconds for one; fails, printing nothing, when none
# appears.
wait_for_window() {
    for _ in $(seq 1 "$2"); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 1
    done
    return 1
}

# Asks Windows what a window of the program shows (tests/windows/window_probe.c,
# built by scripts/build-windows.sh, named by WINDOW_PROBE): Wine draws all
# controls of a window into one X window, so X knows only its pixels.
#   probe show TITLE | probe where TITLE ID [TEXT]
probe() {
    wine "${WINDOW_PROBE:?WINDOW_PROBE names the window probe (scripts/build-windows.sh)}" \
        "$@" 2>/dev/null | tr -d '\r'
}

# Waits up to $3 seconds until the window titled $1 shows a control as the
# line $2 of "probe show" (a grep -x pattern) describes it; fails, printing
# what the window shows, when it does not.
wait_for_shown() {
    for _ in $(seq 1 "$3"); do
        probe show "$1" >"${TMPDIR:-/tmp}/probe.$$" || true
        if grep -q -x -e "$2" "${TMPDIR:-/tmp}/probe.$$"; then
            rm -f "${TMPDIR:-/tmp}/probe.$$"
            return 0
        fi
        sleep 1
    done
    echo "\"$1\" shows no \"$2\"; it shows:" >&2
    cat "${TMPDIR:-/tmp}/probe.$$" >&2
    rm -f "${TMPDIR:-/tmp}/probe.$$"
    return 1
}

# A real mouse click at the centre of the control with id $2 (and text $3)
# that the window titled $1 shows.
click_control() {
    at=$(probe where "$@") || {
        echo "\"$1\" shows no control $2 ${3:-}" >&2
        return 1
    }
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
}
