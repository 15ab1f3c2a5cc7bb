#!/bin/sh
# Builds Marlowen and writes the sample project's lists to ./lists.rtf with
# marlowen-cli. Works from a fresh Debian 12 clone.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "${JOBS:-2}" --target marlowen-cli
"$root/build/src/cli/marlowen-cli" "$root/examples/sample_project.csv" -o lists.rtf
echo "Wrote $(pwd)/lists.rtf from examples/sample_project.csv"
