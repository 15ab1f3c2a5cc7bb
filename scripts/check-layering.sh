#!/bin/sh
# The house stands one way up: includes between folders of src/ run down only.
#
#   app        the window: the frame and the window files of every subsystem
#   cli        marlowen-cli
#   checks     plan and verify
#   documents  page composer, RTF and PDF forms, sheets, output run
#   sampling   generator, list parameters, writers, page events and shape
#   help       reading the help file
#   project    project rows and files
#   common     text, numbers, files
#
# The command-line library CLI11 is marlowen-cli's alone: no folder but cli/
# includes it.
#
# The core (everything outside app/) builds without the toolkit: no wx header
# and no window file (*_ui) there.
#
# The build holds the same lines for what it compiles: each folder is a
# library that offers only its own headers and those of the floors it links,
# and the core's libraries are compiled without the toolkit's include paths.
# This check also covers what the build never happens to compile (headers no
# file includes, the other system's files), and an include that a library
# linked by mistake to a floor above its own would let through.
set -eu
cd "$(dirname "$0")/.."

# Folder and its floor; a folder may include only folders on lower floors.
RANKS="common=0 project=1 sampling=2 help=2 documents=3 checks=4 cli=5 app=6"

status=0
for file in $(find src -path src/app -prune -o \( -name '*_ui.h' -o -name '*_ui.cpp' \) -print | sort); do
    echo "check-layering: $file is window code outside src/app/" >&2
    status=1
done

# One pass over every file: a process per file or include made this check
# the slowest test of the suite.
find src -name '*.h' -o -name '*.cpp' | sort | xargs awk -v ranks="$RANKS" '
BEGIN {
    n = split(ranks, pairs, " ")
    for (i = 1; i <= n; i++) {
        split(pairs[i], kv, "=")
        rank[kv[1]] = kv[2]
    }
    status = 0
}
function floor_of(folder) { return (folder in rank) ? rank[folder] : 99 }
FNR == 1 {
    split(FILENAME, parts, "/")
    folder = parts[2]
}
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    if (folder != "app" && $0 ~ /^[ \t]*#[ \t]*include[ \t]*[<"](wx\/|[^">]*_ui\.h)/) {
        print FILENAME ":" FNR ":" $0
        print "check-layering: " FILENAME " is core code but includes window code (above)" > "/dev/stderr"
        status = 1
    }
    if (folder != "cli" && $0 ~ /^[ \t]*#[ \t]*include[ \t]*[<"]CLI\//) {
        print FILENAME ":" FNR ":" $0
        print "check-layering: " FILENAME " includes CLI11 (above), which only cli/ uses" > "/dev/stderr"
        status = 1
    }
    if (match($0, /"[a-z_]+\//)) {
        used = substr($0, RSTART + 1, RLENGTH - 2)
        if (used != folder && floor_of(used) >= floor_of(folder)) {
            print "check-layering: " FILENAME " (in " folder "/) includes " used "/, which is not below it" > "/dev/stderr"
            status = 1
        }
    }
}
END { exit status }
' || status=1

# The libraries stand the same way: a folder's CMakeLists.txt names only its
# own library and those of lower floors (marlowen_core, every window-free
# floor at once, is for tests, benchmarks and fuzzers alone).
LIBRARIES="common=marlowen_common project=marlowen_project sampling=marlowen_sampling
help=marlowen_help_reader documents=marlowen_documents checks=marlowen_checks cli=marlowen_cli_lib
app=marlowen_ui"
awk -v ranks="$RANKS" -v libraries="$LIBRARIES" '
BEGIN {
    n = split(ranks, pairs, " ")
    for (i = 1; i <= n; i++) {
        split(pairs[i], kv, "=")
        rank[kv[1]] = kv[2]
    }
    n = split(libraries, pairs, "[ \n]+")
    for (i = 1; i <= n; i++) {
        split(pairs[i], kv, "=")
        library_floor[kv[2]] = kv[1]
    }
    status = 0
}
FNR == 1 {
    split(FILENAME, parts, "/")
    folder = parts[2]
}
{
    line = $0
    sub(/#.*/, "", line)
    while (match(line, /marlowen_[a-z_]+/)) {
        name = substr(line, RSTART, RLENGTH)
        line = substr(line, RSTART + RLENGTH)
        if (name == "marlowen_core") {
            print "check-layering: " FILENAME ":" FNR " names marlowen_core, which no floor links" > "/dev/stderr"
            status = 1
        } else if ((name in library_floor) && library_floor[name] != folder &&
                   rank[library_floor[name]] >= rank[folder]) {
            print "check-layering: " FILENAME ":" FNR " names " name " (" library_floor[name] "/), which is not below " folder "/" > "/dev/stderr"
            status = 1
        }
    }
}
END { exit status }
' src/*/CMakeLists.txt || status=1
exit $status
