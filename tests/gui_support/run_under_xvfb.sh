#!/bin/sh
# Runs a GUI test program on a virtual display of its own, so the tests pass
# the same on a desktop and on a machine without any display.
if command -v xvfb-run >/dev/null 2>&1; then
    exec env NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
fi
echo "xvfb-run not found: install the xvfb package (the README's test command does)." >&2
exit 1
