#!/bin/sh
# The program as a user starts it with a file that is not there, on a display
# with a window manager (run_under_xvfb.sh): the message that says so shows
# over the window, not in a corner of the screen away from it.
#   check_start_message.sh MARLOWEN
set -u
work=$(mktemp -d)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The first window of the program that shows with this name: xdotool's own
# wait gives up at an X error, which a window closing while it looks (GTK's
# leader window at start) gives; it is asked again until the program has
# shown its window or 30 seconds have passed.
find_shown() {
    for _ in $(seq 1 300); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}


MARLOWEN_SETTINGS="$work/settings.conf" "$1" "$work/missing.csv" >"$work/out.log" 2>&1 &
app=$!
message=$(find_shown '^Error!$')
window=$(find_shown '^Marlowen')
if [ -z "$message" ] || [ -z "$window" ]; then
    echo "the message or the window never showed"
    cat "$work/out.log"
    exit 1
fi
# The window manager may place the message once more after it shows.
tries=0
while :; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # shellcheck disable=SC2154
    window_x=$((X + WIDTH / 2))
    window_y=$((Y + HEIGHT / 2))
    eval "$(xdotool getwindowgeometry --shell "$message")"
    message_x=$((X + WIDTH / 2))
    message_y=$((Y + HEIGHT / 2))
    dx=$((message_x - window_x))
    dy=$((message_y - window_y))
    if [ "${dx#-}" -le 60 ] && [ "${dy#-}" -le 60 ]; then
        echo "the message shows over the window: its centre $message_x,$message_y," \
            "the window's $window_x,$window_y"
        exit 0
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 30 ]; then
        echo "the message shows away from the window: its centre $message_x,$message_y," \
            "the window's $window_x,$window_y"
        exit 1
    fi
    sleep 0.1
done
