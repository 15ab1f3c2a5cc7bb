# Sourced by the scripts that drive the program under Wine.

# Prints the id of the newest visible window whose title matches the pattern
# $1, waiting up to $2 seconds for one; fails, printing nothing, when none
# appears.
wait_for_window() {
    for _ in $(seq 1 "$2"); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 1
    done
    return 1
}
