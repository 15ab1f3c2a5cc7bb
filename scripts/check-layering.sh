#!/bin/sh
# The house stands one way up: includes between folders of src/ run down only.
#
#   app      the window: the frame and the window files of every subsystem
#   cli      marlowen-cli
#   lists    generator, writers, documents      help   reading the help file
#   project  project rows and files
#   common   text, numbers, files
#
# The core (everything outside app/) builds without the toolkit: no wx header
# and no window file (*_ui) there. The build with the toolkit compiles the
# core without its include paths; this check also covers what it never
# happens to compile.
set -eu
cd "$(dirname "$0")/.."

rank() {
    case "$1" in
    common) echo 0 ;;
    project) echo 1 ;;
    lists | help) echo 2 ;;
    cli) echo 3 ;;
    app) echo 4 ;;
    *) echo 99 ;;
    esac
}

status=0
for file in $(find src -name '*.h' -o -name '*.cpp' | sort); do
    folder=$(echo "$file" | cut -d/ -f2)
    if [ "$folder" != app ]; then
        case "$file" in
        *_ui.h | *_ui.cpp)
            echo "check-layering: $file is window code outside src/app/" >&2
            status=1
            ;;
        esac
        if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](wx/|[^">]*_ui\.h)' "$file"; then
            echo "check-layering: $file is core code but includes window code (above)" >&2
            status=1
        fi
    fi
    own=$(rank "$folder")
    for used in $(sed -nE 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)/.*@\1@p' "$file" | sort -u); do
        [ "$used" = "$folder" ] && continue
        if [ "$(rank "$used")" -ge "$own" ]; then
            echo "check-layering: $file (in $folder/) includes $used/, which is not below it" >&2
            status=1
        fi
    done
done
exit $status
