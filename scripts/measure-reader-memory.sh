#!/bin/sh
# Peak memory of marlowen-cli reading large and hostile project files, against
# the bound of 4 times the file's size plus 64 MB.
#
#   scripts/measure-reader-memory.sh [path/to/marlowen-cli]
#
# Needs about 1.1 GB of free space in $TMPDIR (or /tmp) and GNU time.
set -eu

CLI=${1:-build/src/cli/marlowen-cli}
[ -x "$CLI" ] || { echo "no marlowen-cli at $CLI (build first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

DIR=$(mktemp -d "${TMPDIR:-/tmp}/marlowen-memory-XXXXXX")
trap 'rm -rf "$DIR"' EXIT INT TERM
HEADER='ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P'

# 10,000,000 blank lines after the header: ten million empty rows.
{ printf '%s\r\n' "$HEADER"; yes '' | head -n 10000000 | sed 's/$/\r/'; } > "$DIR/blank.csv"
# One line of 1 GB: "a," over and over, so every field has to be split.
yes 'a,' | tr -d '\n' | head -c 1073741824 > "$DIR/one-line.csv"
# 1,000,000 lists of 100 entries, 33 bytes a line.
{ printf '%s\r\n' "$HEADER"; seq -f 'P1,-1,L%07g,SRS,100,5,Yes,,,' 1 1000000 | sed 's/$/\r/'; } \
    > "$DIR/rows.csv"

failed=0
printf '%-14s %12s %12s %12s %8s %s\n' file "size (MB)" "peak (MB)" "bound (MB)" "time (s)" "exit"
for name in blank one-line rows; do
    file="$DIR/$name.csv"
    size=$(stat -c %s "$file")
    /usr/bin/time -v -o "$DIR/time.txt" "$CLI" "$file" -o /dev/null --seed 5000 \
        2> "$DIR/stderr.txt" && status=0 || status=$?
    peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$DIR/time.txt")
    seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$DIR/time.txt")
    bound_kb=$((size * 4 / 1024 + 64 * 1024))
    printf '%-14s %12d %12d %12d %8s %s %s\n' "$name.csv" $((size / 1048576)) \
        $((peak_kb / 1024)) $((bound_kb / 1024)) "$seconds" "$status" "$(head -c 100 "$DIR/stderr.txt")"
    [ "$peak_kb" -le "$bound_kb" ] || failed=1
done
exit $failed
