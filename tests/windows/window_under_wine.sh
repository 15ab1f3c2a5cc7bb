#!/bin/sh
# Starts the Windows program under Wine on the current X display, waits for
# its main window, and turns its five pages with the keys a keyboard user
# has: Ctrl+Tab from "Project ID", where the cursor starts, then
# Ctrl+Shift+Tab, Ctrl+PgUp and Ctrl+PgDn, from the top strip and from a
# page's field. After every key it asks Windows which page is shown: the tab
# the notebook has selected, and that page's own button on screen. A
# screenshot of each page. Then the "  Help" page's button opens the help
# file in Windows' own help viewer.
#
#   window_under_wine.sh MARLOWEN_EXE SCREENSHOT_PREFIX
set -eu

exe=$1
prefix=$2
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
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

# Page N (from 0): its tab's text and the id and text of a button that only
# that page has.
page_tab() { echo "$pages" | sed -n "$(($1 + 1))p" | cut -d'|' -f2; }
page_button() { echo "$pages" | sed -n "$(($1 + 1))p" | cut -d'|' -f3-; }
page_name() { echo "$pages" | sed -n "$(($1 + 1))p" | cut -d'|' -f1; }
pages="srs| SRS|7 Button \"Add List to Project\"
3p|  3-P|13 Button \"Add List to Project\"
lists| Lists|14 Button \"Load Project\"
output|Output|21 Button \"Generate Output!\"
help|  Help|77 Button \"Help\""

# Presses a key and checks that page N is shown; the keyboard must not have
# gone to the field with id AVOID (the key was taken for a Tab).
#   key_to_page KEY N [AVOID]
key_to_page() {
    xdotool key --window "$window" "$1"
    if wait_for_shown Marlowen "tab $2 \"$(page_tab "$2")\"" 10 &&
        wait_for_shown Marlowen "shown $(page_button "$2")" 5; then
        if [ -z "${3:-}" ] || ! probe show Marlowen | grep -q "^focus $3 "; then
            echo "$1: page \"$(page_tab "$2")\" shown"
            return 0
        fi
        echo "$1 moved the keyboard to field $3" >&2
    fi
    import -window "$window" "$prefix-key-failed.png"
    echo "$1 did not show the page $(page_name "$2") (screen in $prefix-key-failed.png)" >&2
    exit 1
}

# The start: the SRS page, the cursor in "Project ID" (id 7).
wait_for_shown Marlowen 'tab 0 " SRS"' 10
wait_for_shown Marlowen 'focus 7 Edit ""' 10
n=1
import -window "$window" "$prefix-1-srs.png"
echo "screenshot $prefix-1-srs.png"
for page in 1 2 3 4; do
    key_to_page ctrl+Tab $page 2
    n=$((n + 1))
    shot="$prefix-$n-$(page_name $page).png"
    import -window "$window" "$shot"
    echo "screenshot $shot"
done
key_to_page ctrl+Tab 0 2
key_to_page ctrl+shift+Tab 4 2
key_to_page ctrl+Prior 3 2
key_to_page ctrl+Next 4 2
# From the seed field (id 2) and from a field of the SRS page (its list ID,
# id 3).
click_control Marlowen 2
wait_for_shown Marlowen 'focus 2 Edit .*' 5
key_to_page ctrl+Tab 0 7
click_control Marlowen 3
wait_for_shown Marlowen 'focus 3 Edit .*' 5
key_to_page ctrl+shift+Tab 4
key_to_page ctrl+Tab 0

# On the Help page, its one button opens the help file through Windows' own
# help viewer (Wine's hhctrl). Its pages need Wine's HTML engine, which
# these runs leave out; the viewer's window itself must appear.
key_to_page ctrl+shift+Tab 4
click_control Marlowen 77 Help
if ! help_window=$(wait_for_window '^Marlowen Help' 30); then
    import -window root "$prefix-6-help-missing.png"
    echo "the help viewer did not appear within 30 s (screen in $prefix-6-help-missing.png)" >&2
    exit 1
fi
sleep 2
import -window "$help_window" "$prefix-6-help-viewer.png"
echo "screenshot $prefix-6-help-viewer.png"
