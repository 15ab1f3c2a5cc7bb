#!/bin/sh
# The program as a user starts it again, on a display with a window manager
# (run_under_xvfb.sh): the place and size kept from the last run come back,
# and closing the window keeps them again, not where the window manager
# first put it.
#   check_kept_window.sh MARLOWEN
set -u
. "$(dirname "$0")/start_check.sh"

printf 'MarlowenSettings=1\n[Window]\nX=300\nY=100\nWidth=800\nHeight=600\n' >"$work/settings.conf"
MARLOWEN_SETTINGS="$work/settings.conf" "$1" >"$work/out.log" 2>&1 &
app=$!
shown_or_stop '^Marlowen$'
window=$found
# Within what the window manager's frame takes: its border and title bar.
near() {
    [ "$1" -ge "$2" ] && [ "$1" -le $(($2 + $3)) ]
}
tries=0
while :; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # shellcheck disable=SC2154
    if near "$X" 300 20 && near "$Y" 100 60 && near "$WIDTH" 740 60 && near "$HEIGHT" 540 60; then
        echo "the kept place came back: ${WIDTH}x${HEIGHT} at $X,$Y"
        break
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 40 ]; then
        echo "the window is not where it was kept (800x600 at 300,100 with its frame):" \
            "${WIDTH}x${HEIGHT} at $X,$Y"
        exit 1
    fi
    sleep 0.1
done
# Closed as a user closes it: the place is kept as it is.
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key alt+F4
tries=0
while kill -0 "$app" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ]; then
        echo "the window did not close"
        exit 1
    fi
    sleep 0.1
done
wait "$app" 2>/dev/null
app=""
for line in X=300 Y=100 Width=800 Height=600; do
    grep -q -x "$line" "$work/settings.conf" || {
        echo "closing kept another place than $line:"
        cat "$work/settings.conf"
        exit 1
    }
done
echo "and closing kept it"
