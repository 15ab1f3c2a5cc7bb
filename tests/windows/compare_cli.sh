#!/bin/sh
# Runs the Windows marlowen-cli under Wine and the Linux one on the same
# project files and options, and fails unless both write the same bytes and
# end with the same exit status, for good files and bad ones alike; their
# PDFs must have the same sheets and text, in the same embedded font (which
# both programs carry compiled in), each proven by the other's verify.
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
    printf 'ProjectID\tSeed\tListID\tListType\tN\tFreq/KZ\tFreqCard\tSumKPI\tMaxKPI\tn3P\nT 1\t31328\tK\t3P\t1000\t7\t\t\t60\t\nT 1\t31328\tS\tSRS\t999\t3\tYes\t\t\t\n' |
        crlf >"$dir/tabs.txt"
    # A project ID in code page 1252 (0xE9 is e acute), quoted.
    printf 'ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\n"Ch\351ne, ""est""",-1,Q,SRS,50,2,No,,,\n' |
        crlf >"$dir/quoted.csv"
    # UTF-8 with a byte order mark.
    printf '\357\273\277ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\nCh\303\252ne,17,Q,3P,80,9,,,25,\n' |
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
        cd "$dir" && rm -f out.rtf out.pdf stdout.bin
        "$runner" "$@" >stdout.bin 2>stderr.txt
        echo $? >status
    )
}
run_linux() { "$linux_cli" "$@"; }
# Wine itself, on a loaded machine, now and then fails to start a program
# and ends with status 1 having shown nothing; marlowen-cli never fails
# without saying why. Such a run is run again, once.
run_windows() {
    wine "$windows_cli" "$@" && return 0
    status=$?
    [ "$status" -ne 0 ] && [ ! -s stdout.bin ] && [ ! -s stderr.txt ] || return "$status"
    echo "$*" >>"$work/wine-retries"
    wine "$windows_cli" "$@"
}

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

# The PDF: for every layout, font size and writing space, one SRS and one 3P
# list, on Letter and on A4. Both programs must give the same number of
# sheets, the same sheet sizes and the same text, each with its font embedded.
pdf_project() {
    crlf >"$1/pdf.csv" <<'ROWS'
ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P
Ridge 7,4242,S-1,SRS,1200,4,No,,,
Ridge 7,4242,T-1,3P,1500,20,,2000,60,40
ROWS
}
pdf_project "$work/linux"
pdf_project "$work/windows"
pdf_summary() {
    echo "pages $(pdfinfo "$1" | sed -n 's/^Pages: *//p')"
    pdfinfo -f 1 -l 100000 "$1" | grep '^Page .* size:'
    pdftotext -layout "$1" -
}
# Every font is an embedded Liberation Mono (regular or bold), and there is one.
fonts_embedded() {
    pdffonts "$1" | awk 'NR > 2 {
        fonts++
        if ($1 !~ /^LiberationMono(-Bold)?$/ || $(NF - 4) != "yes") bad = 1
    } END { exit !(fonts > 0 && !bad) }'
}
for paper in letter a4; do
    for layout in portrait landscape; do
        for font in 8 10 12; do
            for space in yes no; do
                name="pdf-$layout-$font-$space-$paper"
                set -- pdf.csv -o out.pdf --layout "$layout" --font "$font" \
                    --writing-space "$space" --paper "$paper"
                rm -f "$work/linux/out.pdf" "$work/windows/out.pdf"
                run_case run_linux "$work/linux" "$@"
                run_case run_windows "$work/windows" "$@"
                problem=""
                for side in linux windows; do
                    [ "$(cat "$work/$side/status")" = 0 ] ||
                        problem="$problem $side status $(cat "$work/$side/status");"
                    [ -s "$work/$side/out.pdf" ] || problem="$problem no $side PDF;"
                done
                if [ -z "$problem" ]; then
                    pdf_summary "$work/linux/out.pdf" >"$work/linux/summary.txt"
                    pdf_summary "$work/windows/out.pdf" >"$work/windows/summary.txt"
                    cmp -s "$work/linux/summary.txt" "$work/windows/summary.txt" ||
                        problem="$problem pages, sizes or text differ;"
                    case $paper-$layout in
                    letter-portrait) size="612 x 792" ;;
                    letter-landscape) size="792 x 612" ;;
                    a4-portrait) size="595.276 x 841.89" ;;
                    a4-landscape) size="841.89 x 595.276" ;;
                    esac
                    grep -q -E "size: +$size pts" "$work/windows/summary.txt" ||
                        problem="$problem sheets are not $size;"
                    for side in linux windows; do
                        fonts_embedded "$work/$side/out.pdf" ||
                            problem="$problem $side PDF lacks the embedded Liberation Mono;"
                    done
                    # Each side's verify proves the other's PDF (their
                    # compressors need not agree).
                    cp "$work/windows/out.pdf" "$work/linux/other.pdf"
                    cp "$work/linux/out.pdf" "$work/windows/other.pdf"
                    verdict=$(cd "$work/linux" && "$linux_cli" verify other.pdf 2>&1) ||
                        problem="$problem Linux verify of the Windows PDF: $verdict;"
                    verdict=$(cd "$work/windows" && wine "$windows_cli" verify other.pdf 2>&1 |
                        tr -d '\r')
                    case $verdict in
                    verified:*) ;;
                    *) problem="$problem Windows verify of the Linux PDF: $verdict;" ;;
                    esac
                fi
                if [ -n "$problem" ]; then
                    echo "FAIL $name:$problem"
                    sed 's/^/  windows stderr: /' "$work/windows/stderr.txt"
                    diff "$work/linux/summary.txt" "$work/windows/summary.txt" 2>/dev/null |
                        head -n 20 | sed 's/^/  /'
                    echo fail >>"$work/results"
                else
                    echo "ok   $name ($(head -n 1 "$work/windows/summary.txt"))"
                    echo pass >>"$work/results"
                fi
            done
        done
    done
done
# Kept for a look at the Windows build's sheets (pdftoppm).
[ ! -f "$work/windows/out.pdf" ] || cp "$work/windows/out.pdf" "$work/windows-last.pdf"

# Without --paper the sheets are the region settings' paper size, A4 only
# where they say A4 (DMPAPER_A4, 9); the POSIX variables (LC_ALL=C.UTF-8 here,
# Letter) play no part. The user's paper size is kept where Windows keeps it,
# as "iPaperSize".
region="HKCU\\Control Panel\\International"
saved_size=$(wine reg query "$region" /v iPaperSize 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
for setting in 9:595.276x841.89 1:612x792 5:612x792; do
    wine reg add "$region" /v iPaperSize /t REG_SZ /d "${setting%%:*}" /f >/dev/null 2>&1
    wineserver -w
    (
        set +e
        cd "$work/windows" && rm -f paper.pdf
        wine "$windows_cli" pdf.csv -o paper.pdf >/dev/null 2>&1
    )
    size=$(pdfinfo "$work/windows/paper.pdf" 2>/dev/null | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1x\2/p')
    if [ "$size" = "${setting#*:}" ]; then
        echo "ok   region paper size ${setting%%:*} ($size pts)"
        echo pass >>"$work/results"
    else
        echo "FAIL region paper size ${setting%%:*}: sheets of ${size:-nothing}, expected ${setting#*:}"
        echo fail >>"$work/results"
    fi
done
wine reg add "$region" /v iPaperSize /t REG_SZ /d "${saved_size:-1}" /f >/dev/null 2>&1 || true
wineserver -w

# The program alone in a folder, no font file anywhere near it: the font is
# compiled in, and its PDF is proven by the Linux program.
dir="$work/alone"
mkdir -p "$dir"
cp "$windows_cli" "$work/windows/both.csv" "$dir/"
(
    set +e
    cd "$dir" && wine ./marlowen-cli.exe both.csv -o lists.pdf >/dev/null 2>"$work/alone.txt"
    echo $? >"$work/alone.status"
)
verdict=$(cd "$dir" && "$linux_cli" verify lists.pdf 2>&1) || true
case "$(cat "$work/alone.status") $verdict" in
"0 verified:"*)
    echo "ok   alone (a PDF from the program alone: $verdict)"
    echo pass >>"$work/results"
    ;;
*)
    echo "FAIL alone: status $(cat "$work/alone.status"), Linux verify: $verdict"
    sed 's/^/  windows stderr: /' "$work/alone.txt"
    echo fail >>"$work/results"
    ;;
esac

if [ -s "$work/wine-retries" ]; then
    echo "Wine failed to start these runs once, and they were run again:"
    sed 's/^/  /' "$work/wine-retries"
fi
passed=$(grep -c pass "$work/results" || true)
failures=$(grep -c fail "$work/results" || true)
echo "cli comparison: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
