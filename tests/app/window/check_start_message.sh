#!/bin/sh
# The program as a user starts it with a file that is not there, on a display
# with a window manager (run_under_xvfb.sh): the message that says so shows
# over the window, not in a corner of the screen away from it.
#   check_start_message.sh MARLOWEN
set -u
. "$(dirname "$0")/start_check.sh"

MARLOWEN_SETTINGS="$work/settings.conf" "$1" "$work/missing.csv" >"$work/out.log" 2>&1 &
app=$!
shown_or_stop '^Error!$'
message=$found
shown_or_stop '^Marlowen'
window=$found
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
