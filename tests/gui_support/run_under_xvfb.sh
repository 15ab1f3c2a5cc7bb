#!/bin/sh
# Runs a GUI test program on a virtual display of its own, so the tests pass
# the same on a desktop and on a machine without any display, and several
# test programs can run side by side.
#
#   run_under_xvfb.sh program [arguments...]
#
# MARLOWEN_XVFB_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH, 1600x1200x24
# unless set), to see the windows on a smaller one.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb not found: install the xvfb package (the README's test command does)." >&2
    exit 1
fi

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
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

DISPLAY=":$display" NO_AT_BRIDGE=1 "$@"
