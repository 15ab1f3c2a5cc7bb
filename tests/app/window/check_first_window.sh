#!/bin/sh
# The program as a user starts it, on a display with a window manager
# (run_under_xvfb.sh): with no place kept from an earlier run, its window
# shows whole on the screen. Only the first window of a process shows this:
# GTK maps it before it has its size, so the window manager places a window
# it takes for a small one.
#   check_first_window.sh MARLOWEN
set -u
. "$(dirname "$0")/start_check.sh"

MARLOWEN_SETTINGS="$work/settings.conf" "$1" >"$work/out.log" 2>&1 &
app=$!
shown_or_stop '^Marlowen$'
window=$found
screen=$(xdotool getdisplaygeometry)
screen_width=${screen% *}
screen_height=${screen#* }
# The window manager may place the window once more after it shows, and the
# program centres it once it has its size.
tries=0
while :; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # shellcheck disable=SC2154
    if [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
        [ $((Y + HEIGHT)) -le "$screen_height" ]; then
        echo "the window shows whole: ${WIDTH}x${HEIGHT} at $X,$Y on ${screen_width}x${screen_height}"
        exit 0
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 40 ]; then
        echo "the window reaches out of the ${screen_width}x${screen_height} screen:" \
            "${WIDTH}x${HEIGHT} at $X,$Y"
        exit 1
    fi
    sleep 0.1
done
