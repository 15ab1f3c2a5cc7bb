#!/bin/sh
# Runs the Windows marlowen-cli under Wine and the Linux one on the same
# project files and options, and fails unless both write the same bytes and
# end with the same exit status, for good files and bad ones alike.
#
#   compare_cli.sh LINUX_CLI WINDOWS_CLI_EXE WORK_DIR
# Wine's prefix and display come from the environment.
set -eu

linux_cli=$1
windows_cli=$2
work=$3
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"

# The project files, every line ending in CR LF as the program writes them.
crlf() { sed 's/$/\r/'; }
make_inputs() {
    dir=$1
    crlf >"$dir/both.csv" <<'ROWS'
ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P
North Block,5000,A-SRS,SRS,200,10,Yes,,,
North Block,5000,B-SRS,SRS,150,5,No,,,
North Block,5000,C-3P,3P,300,33,,1000,50,30
North Block,5000,D-3P,3P,120,25,,500,20,20
ROWS
    printf 'ProjectID\tSeed\tListID\tListType\tN\tFreq/KZ\tFreqCard\tSumKPI\tMaxKPI\tn3P\nT 1\t31328\tK\t3P\t1000\t7\t\t\t\t\nT 1\t31328\tS\tSRS\t999\t3\tYes\t\t\t\n' |
        crlf >"$dir/tabs.txt"
    # A project ID in code page 1252 (0xE9 is e acute), quoted.
    printf 'ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\n"Ch\351ne, ""est""",-1,Q,SRS,50,2,No,,,\n' |
        crlf >"$dir/quoted.csv"
    # UTF-8 with a byte order mark.
    printf '\357\273\277ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\nCh\303\252ne,17,Q,3P,80,9,,,,\n' |
        crlf >"$dir/bom.csv"
    mkdir -p "$dir/Forêt d'été"
    cp "$dir/both.csv" "$dir/Forêt d'été/parcelle é.csv"
    printf 'ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\n' | crlf >"$dir/empty.csv"
    printf 'ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\nP,5,Z,3P,10,0,,,,\n' |
        crlf >"$dir/refused.csv"
    mkdir -p "$dir/folder.csv"
    printf 'keep me' >"$dir/existing.rtf"
}
make_inputs "$work/linux"
make_inputs "$work/windows"

# One case a line: a name, then the arguments (the output file is out.rtf).
# Good files, every layout and font, seeds from the file and given.
cases=$(cat <<'CASES'
defaults|both.csv -o out.rtf
landscape8|both.csv -o out.rtf --layout landscape --font 8
landscape12plain|both.csv -o out.rtf --layout landscape --font 12 --color no --writing-space no --obscure no
portrait12rows|both.csv -o out.rtf --font 12 --rows 4,1-2 --seed 12345
portrait8given|both.csv -o out.rtf --font 8 --seed 1 --project-id Other --obscure no
tabs|tabs.txt -o out.rtf --layout landscape
quoted|quoted.csv -o out.rtf --seed 42
bom|bom.csv -o out.rtf --font 12
accents|Forêt d'été/parcelle é.csv -o Forêt d'été/liste é.rtf --font 10
stdout|both.csv -o - --rows 3 --font 8
missing|nothere.csv -o out.rtf
empty|empty.csv -o out.rtf
refused|refused.csv -o out.rtf
bigseed|both.csv -o out.rtf --seed 99999999999
folder|folder.csv -o out.rtf
badrows|both.csv -o out.rtf --rows 9
overproject|both.csv -o both.csv
keepexisting|refused.csv -o existing.rtf
badfont|both.csv -o out.rtf --font 9
nooutput|both.csv
unknown|both.csv -o out.rtf --colour yes
CASES
)

# Exit statuses the cases must have on both systems: a check that the
# comparison is not vacuous.
expected_status() {
    case $1 in
    missing | empty | refused | bigseed | folder | badrows | overproject | keepexisting) echo 1 ;;
    badfont | nooutput | unknown) echo 2 ;;
    *) echo 0 ;;
    esac
}

run_case() {
    # $1 runner, $2 directory, then the arguments
    runner=$1
    dir=$2
    shift 2
    (
        set +e
        cd "$dir" && rm -f out.rtf stdout.bin
        "$runner" "$@" >stdout.bin 2>stderr.txt
        echo $? >status
    )
}
run_linux() { "$linux_cli" "$@"; }
run_windows() { wine "$windows_cli" "$@"; }

failures=0
passed=0
old_ifs=$IFS
echo "$cases" | while IFS='|' read -r name args; do
    [ -n "$name" ] || continue
    # Split the arguments on spaces except inside the accented names.
    set -f
    IFS=' '
    # shellcheck disable=SC2086
    set -- $args
    IFS=$old_ifs
    set +f
    if [ "$name" = accents ]; then
        set -- "Forêt d'été/parcelle é.csv" -o "Forêt d'été/liste é.rtf" --font 10
    fi
    run_case run_linux "$work/linux" "$@"
    run_case run_windows "$work/windows" "$@"
    ls=$(cat "$work/linux/status")
    ws=$(cat "$work/windows/status")
    want=$(expected_status "$name")
    problem=""
    [ "$ls" = "$want" ] || problem="$problem linux status $ls, expected $want;"
    [ "$ws" = "$ls" ] || problem="$problem windows status $ws, linux $ls;"
    for file in out.rtf stdout.bin existing.rtf "Forêt d'été/liste é.rtf"; do
        l="$work/linux/$file"
        w="$work/windows/$file"
        if [ -e "$l" ] || [ -e "$w" ]; then
            cmp -s "$l" "$w" || problem="$problem $file differs;"
        fi
    done
    if [ "$want" = 0 ] && [ ! -s "$work/windows/out.rtf" ] && [ ! -s "$work/windows/stdout.bin" ] &&
        [ ! -s "$work/windows/Forêt d'été/liste é.rtf" ]; then
        problem="$problem no document was written;"
    fi
    if [ "$name" = keepexisting ] && [ "$(cat "$work/windows/existing.rtf")" != "keep me" ]; then
        problem="$problem existing.rtf was changed;"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $name:$problem"
        sed 's/^/  windows stderr: /' "$work/windows/stderr.txt"
        sed 's/^/  linux stderr: /' "$work/linux/stderr.txt"
        echo fail >>"$work/results"
    else
        echo "ok   $name (status $ls)"
        echo pass >>"$work/results"
    fi
    rm -f "$work/linux/Forêt d'été/liste é.rtf" "$work/windows/Forêt d'été/liste é.rtf"
done

# The Windows build has no PDF form: asked for one, it says so and leaves no file.
(
    set +e
    cd "$work/windows" && rm -f lists.pdf
    wine "$windows_cli" both.csv -o lists.pdf >stdout.bin 2>stderr.txt
    echo $? >status
)
if [ "$(cat "$work/windows/status")" = 1 ] && [ ! -e "$work/windows/lists.pdf" ] &&
    grep -q "RTF documents only" "$work/windows/stderr.txt"; then
    echo "ok   nopdf (status 1)"
    echo pass >>"$work/results"
else
    echo "FAIL nopdf: status $(cat "$work/windows/status")"
    sed 's/^/  windows stderr: /' "$work/windows/stderr.txt"
    echo fail >>"$work/results"
fi
passed=$(grep -c pass "$work/results" || true)
failures=$(grep -c fail "$work/results" || true)
echo "cli comparison: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
