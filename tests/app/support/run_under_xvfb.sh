#!/bin/sh
# Runs a GUI test program on a virtual display of its own, with the openbox
# window manager on it, so the tests pass the same on a desktop and on a
# machine without any display, and several test programs can run side by
# side. A window manager matters: GTK maps, sizes, focuses and redraws
# windows differently without one, and users always have one.
#
#   run_under_xvfb.sh program [arguments...]
#
# MARLOWEN_XVFB_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH, 1600x1200x24
# unless set), to see the windows on a smaller one.
set -u
for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool not found: install the xvfb and openbox packages" \
            "(scripts/install-deps.sh test does)." >&2
        exit 1
    fi
done

work=$(mktemp -d)
xvfb=""
wm=""
stop() {
    kill "$1" 2>/dev/null && wait "$1" 2>/dev/null
}
cleanup() {
    [ -n "$wm" ] && stop "$wm"
    [ -n "$xvfb" ] && stop "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb chooses a free display itself and names it on the pipe: two servers
# started at once never race for one number, as xvfb-run -a's guess can.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${MARLOWEN_XVFB_SCREEN:-1600x1200x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
display=""
read -r display <"$work/display" || true
if [ -z "$display" ]; then
    echo "run_under_xvfb: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"

# Openbox with its stock settings (not the user's), which leaves a mark once
# it manages the screen; the tests start only then, so their first window is
# managed like every later one.
XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" \
    openbox --sm-disable --startup "touch '$work/wm-up'" >"$work/openbox.log" 2>&1 </dev/null &
wm=$!
tries=0
while [ ! -e "$work/wm-up" ]; do
    tries=$((tries + 1))
    if ! kill -0 "$wm" 2>/dev/null || [ "$tries" -gt 600 ]; then
        echo "run_under_xvfb: openbox did not start:" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
    sleep 0.05
done

NO_AT_BRIDGE=1 "$@"
