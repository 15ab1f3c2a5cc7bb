# Sourced by the checks that start the program itself: a work folder removed
# at exit with the program ($app) ended, and find_shown.
work=$(mktemp -d)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The first window of the program that shows with this name: xdotool's own
# wait gives up at an X error, which a window closing while it looks (GTK's
# leader window at start) gives; it is asked again until the program has
# shown its window or 30 seconds have passed.
find_shown() {
    for _ in $(seq 1 300); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

# find_shown, its window left in $found; or the check ends, showing what the
# program wrote (the program's output goes to "$work/out.log").
shown_or_stop() {
    found=$(find_shown "$1") && return 0
    echo "no window named $1 showed"
    cat "$work/out.log"
    exit 1
}
