#!/bin/sh
# The core (everything under src/ outside app/ and the *_ui files) must build
# without the toolkit: no wx header, no window header, nothing from app/.
# The build with the window switched off catches most of this; this check
# also catches a header that the core-only build never happens to include.
set -eu
cd "$(dirname "$0")/.."
status=0
for file in $(find src -name '*.h' -o -name '*.cpp' | sort); do
    case "$file" in
    src/app/* | *_ui.h | *_ui.cpp) continue ;;
    esac
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](wx/|app/|[^">]*_ui\.h)' "$file"; then
        echo "check-core-includes: $file is core code but includes window code (above)" >&2
        status=1
    fi
done
exit $status
