#!/bin/sh
# A genuine PDF is verified whatever deflate made or checks it: written with
# every stream at level 1 (a shim loaded into marlowen-cli) and verified
# without it, and the reverse.
#   check_other_deflate.sh MARLOWEN_CLI SHIM PROJECT WORK_FOLDER
set -eu
cli=$1
shim=$2
project=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "$*" >&2
    exit 1
}
"$cli" "$project" -o "$work/own.pdf" --seed 5000
LD_PRELOAD="$shim" "$cli" "$project" -o "$work/level1.pdf" --seed 5000
# The shim did its work: the files differ (their streams' bytes), while
# their text does not.
cmp -s "$work/own.pdf" "$work/level1.pdf" && fail "the shim changed nothing: the PDFs are the same"
[ "$(pdftotext "$work/own.pdf" -)" = "$(pdftotext "$work/level1.pdf" -)" ] ||
    fail "the PDFs written with and without the shim show other text"
verdict=$("$cli" verify "$work/level1.pdf") || fail "PDF written at level 1: $verdict"
echo "written at level 1, verified without the shim: $verdict"
verdict=$(LD_PRELOAD="$shim" "$cli" verify "$work/own.pdf") || fail "checked at level 1: $verdict"
echo "written as usual, verified under the shim: $verdict"
verdict=$(LD_PRELOAD="$shim" "$cli" verify "$work/level1.pdf") ||
    fail "written and checked at level 1: $verdict"
