#!/bin/sh
# Starts the Windows program under Wine on the current X display, waits for
# its main window, and takes a screenshot of each of its five pages, moving
# from page to page with Ctrl+Tab as a keyboard user would. Fails when the
# window does not appear or the pages do not change.
#
#   window_under_wine.sh MARLOWEN_EXE SCREENSHOT_PREFIX
set -eu

exe=$1
prefix=$2
pages="srs 3p lists output help"
. "$(dirname "$0")/wine_windows.sh"

wine "$exe" >"$prefix-wine.log" 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; wineserver -k 2>/dev/null || true; }
trap stop EXIT

if ! window=$(wait_for_window '^Marlowen$' 120); then
    echo "the window did not appear within 120 s" >&2
    cat "$prefix-wine.log" >&2
    exit 1
fi
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "main window $window: ${WIDTH}x${HEIGHT} at $X,$Y"

# Into the notebook: a click on the first tab, just below the top strip's
# two rows of fields, gives it the keyboard.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
previous=""
n=0
for page in $pages; do
    n=$((n + 1))
    shot="$prefix-$n-$page.png"
    import -window "$window" "$shot"
    sum=$(convert "$shot" -depth 8 rgb:- | md5sum)
    if [ "$sum" = "$previous" ]; then
        echo "page $page looks like the one before it: Ctrl+Tab did not change pages" >&2
        exit 1
    fi
    previous=$sum
    echo "screenshot $shot"
    xdotool key --window "$window" ctrl+Tab
    sleep 1
done

# Back on the Help page, its one button opens the help file through Windows'
# own help viewer (Wine's hhctrl). Its pages need Wine's HTML engine, which
# these runs leave out; the viewer's window itself must appear.
xdotool key --window "$window" ctrl+shift+Tab
sleep 1
xdotool key --window "$window" Tab space
if ! help_window=$(wait_for_window '^Marlowen Help' 30); then
    import -window root "$prefix-6-help-missing.png"
    echo "the help viewer did not appear within 30 s (screen in $prefix-6-help-missing.png)" >&2
    exit 1
fi
sleep 2
import -window "$help_window" "$prefix-6-help-viewer.png"
echo "screenshot $prefix-6-help-viewer.png"
