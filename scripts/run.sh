#!/bin/sh
# Builds Marlowen and starts its window. Works from a fresh Debian 12 clone.
# Without a display it says so and shows how to write lists with marlowen-cli.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLOWEN_BUILD_GUI=ON
cmake --build "$root/build" -j "${JOBS:-2}" --target marlowen marlowen_help marlowen-cli
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the Marlowen window on; to write a document without it, run: build/src/cli/marlowen-cli examples/sample_project.csv -o lists.rtf" >&2
    exit 1
fi
exec "$root/build/src/app/marlowen"
