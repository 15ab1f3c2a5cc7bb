#!/bin/sh
# Drives the Windows program under Wine as a crew member would, with mouse and
# keyboard through its own dialogs, and takes a screenshot of every step
# (WORK_DIR/shots):
#  - loads a project from a folder named with accents ("Load Project");
#  - "Plan..." for all its lists;
#  - "Generate Output!" for all lists, saved as an RTF beside the project: byte
#    for byte what the Linux marlowen-cli writes; "Open" after it;
#  - again as a PDF, chosen with the save dialog's PDF filter: the Linux
#    marlowen-cli's PDF apart from its creation date; "Open" after it
#    (with Notepad standing in for a PDF viewer);
#  - "Verify..." of both documents: each "verified";
#  - "Print...": the preview's first and last page, and Print's dialog;
#  - an output option changed, the window closed and started again: the
#    option and the window's place come back from the registry.
# Buttons are found by asking Windows where they are (window_probe), so the
# clicks hold at any display scaling.
#
#   window_run_under_wine.sh MARLOWEN_EXE LINUX_MARLOWEN_CLI PROJECT WORK_DIR
set -eu

exe=$(realpath "$1")
linux_cli=$2
project=$3
work=$4

rm -rf "$work"
folder="$work/Forêt domaniale"
shots="$work/shots"
mkdir -p "$folder" "$shots"
cp "$project" "$folder/coupe.csv"
"$linux_cli" "$folder/coupe.csv" -o "$work/expected.rtf"
"$linux_cli" "$folder/coupe.csv" -o "$work/expected.pdf" --paper letter
windows_folder=$(winepath -w "$folder")
# xdotool cannot type an accent into Wine, so the dialogs get the folder's
# short name; the paths they hand back are the long ones, accent and all (the
# window shows the document's path).
short_folder=$(winepath -s "$windows_folder")

. "$(dirname "$0")/wine_windows.sh"
pid=""
stop() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    wineserver -k 2>/dev/null || true
}
trap stop EXIT

# wait_for_window, and a screenshot of the whole screen when it fails.
find_window() {
    wait_for_window "$1" "$2" && return 0
    import -window root "$shots/missing-window.png"
    echo "no window \"$1\" within $2 s (screen in $shots/missing-window.png)" >&2
    return 1
}

# A screenshot of the X window $1, named $2 in the shots folder.
shot() {
    import -window "$1" "$shots/$2.png"
    echo "screenshot $shots/$2.png"
}

# Fails with the message $2 unless the window titled $1 shows a control as
# the "probe show" line pattern $3 describes, within $4 seconds (default 10).
expect_shown() {
    wait_for_shown "$1" "$3" "${4:-10}" || {
        import -window root "$shots/failed.png"
        echo "$2 (screen in $shots/failed.png)" >&2
        exit 1
    }
}

# Types a path into the file dialog's name field, which has the keyboard
# when the dialog opens, and confirms it.
answer_file_dialog() {
    dialog=$(find_window "$1" 30)
    sleep 1
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key --window "$dialog" ctrl+a
    xdotool type --window "$dialog" --delay 20 "$2"
    xdotool key --window "$dialog" Return
}

start_program() {
    wine "$exe" >>"$work/wine.log" 2>&1 &
    pid=$!
    window=$(find_window '^Marlowen$' 120)
    sleep 2
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# Turns to the page whose tab reads $1 with Ctrl+Tab (at most five presses).
# A click on the "Project ID" label first makes the window the active one
# again after another program's window closed (no window has the keyboard
# then).
turn_to() {
    click_control "$title" any "Project ID"
    for _ in 1 2 3 4 5; do
        probe show "$title" | grep -q -x "tab [0-9] \"$1\"" && return 0
        xdotool key --window "$window" ctrl+Tab
        sleep 1
    done
    expect_shown "$title" "Ctrl+Tab did not reach the page \"$1\"" "tab [0-9] \"$1\"" 2
}

# Closes the report dialog titled $1 with its "Close" button.
close_report() {
    click_control "$1" 5100 Close
    for _ in $(seq 1 10); do
        probe show "$1" >/dev/null 2>&1 || return 0
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 1
    done
    echo "the dialog \"$1\" did not close" >&2
    exit 1
}

# --- Load Project, from the Lists page, in a first start: the settings of
# earlier runs (options, folders, the window's place) are cleared.
wine reg delete 'HKCU\Software\Marlowen' /f >/dev/null 2>&1 || true
start_program
title=Marlowen
turn_to " Lists"
click_control "$title" 14 "Load Project"
answer_file_dialog '^Load List File Dialog$' "$short_folder\\coupe.csv"
title="Marlowen - coupe.csv"
window=$(find_window "^$title\$" 30)
sleep 1
shot "$window" win-1-loaded

# --- Plan, of all lists (none is selected).
click_control "$title" 79 "Plan..."
plan=$(find_window '^Plan$' 30)
expect_shown Plan "Plan shows no headline" \
    "shown .* Static \"What the chosen lists will yield with the Output page's layout and font:\""
for list in Unit1-SRS Unit2-SRS Unit1-3P Unit2-3P; do
    probe show Plan | grep -q "^shown .*$list" ||
        { echo "Plan does not name the list $list" >&2; probe show Plan >&2; exit 1; }
done
sleep 1
shot "$plan" win-2-plan
close_report Plan

# --- Generate Output!: all lists, the document beside the project.
turn_to Output
click_control "$title" 21 "Generate Output!"
question=$(find_window '^List\(s\) Generation$' 30)
sleep 1
xdotool key --window "$question" Return
answer_file_dialog '^Save File Dialog$' "$short_folder\\lists.rtf"
for _ in $(seq 1 30); do
    [ -s "$folder/lists.rtf" ] && break
    sleep 1
done
sleep 2
shot "$window" win-3-generated-rtf
if ! cmp -s "$work/expected.rtf" "$folder/lists.rtf"; then
    echo "the window's document differs from the Linux marlowen-cli's" >&2
    ls -l "$folder" >&2
    exit 1
fi
printf '%s\n' "the window loaded $windows_folder\\coupe.csv and wrote lists.rtf beside it:" \
    "$(wc -c <"$folder/lists.rtf") bytes, the same as the Linux marlowen-cli's"
expect_shown "$title" "the Output page does not show the document's path" \
    "shown 22 Edit \".*lists.rtf\""

# --- Open, after writing the RTF: Windows' program for .rtf (Wine's WordPad).
click_control "$title" 102 Open
if opened=$(wait_for_window 'lists.*[Ww]ord[Pp]ad|[Ww]ord[Pp]ad' 30); then
    sleep 3
    shot "$opened" win-4-open-rtf
    wine taskkill /f /im wordpad.exe >/dev/null 2>&1 || true
else
    import -window root "$shots/win-4-open-rtf.png"
    echo "Open showed no WordPad window within 30 s (screen in $shots/win-4-open-rtf.png)" >&2
    exit 1
fi
sleep 2

# --- Generate Output! again (every list is still selected, so no
# question): the PDF filter, a name without an extension.
click_control "$title" 21 "Generate Output!"
dialog=$(find_window '^Save File Dialog$' 30)
sleep 1
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" --delay 20 "$short_folder\\lists"
# From the name field to the file type list, and its last entry (PDF).
xdotool key --window "$dialog" Tab End
sleep 1
shot "$dialog" win-5-pdf-filter
xdotool key --window "$dialog" Return
for _ in $(seq 1 30); do
    [ -s "$folder/lists.pdf" ] && break
    sleep 1
done
sleep 3
shot "$window" win-6-generated-pdf
if [ ! -s "$folder/lists.pdf" ]; then
    echo "the window wrote no lists.pdf" >&2
    ls -l "$folder" >&2
    exit 1
fi
# The Linux program proves the window's PDF, against the project it was
# written from, and its text is the Linux program's (the compressed bytes
# need not agree).
if ! verdict=$("$linux_cli" verify "$folder/lists.pdf" --project "$folder/coupe.csv" 2>&1); then
    echo "the Linux marlowen-cli does not prove the window's PDF: $verdict" >&2
    exit 1
fi
if [ "$(pdftotext -layout "$work/expected.pdf" -)" != "$(pdftotext -layout "$folder/lists.pdf" -)" ]; then
    echo "the window's PDF shows other text than the Linux marlowen-cli's" >&2
    exit 1
fi
pdftoppm -r 60 -png -f 1 -l 1 "$folder/lists.pdf" "$shots/win-6-pdf-page"
printf '%s\n' "the window wrote lists.pdf beside it through the PDF filter:" \
    "the Linux marlowen-cli proves it ($verdict), with the same text as its own"

# --- Open, after writing the PDF: Windows' program for PDF documents. A
# Wine prefix hands PDFs to the Linux desktop (winebrowser), which shows
# nothing here; for this run Notepad stands in as that program, so that the
# window that opens shows which file Open handed over.
pdf_command='HKLM\Software\Classes\pdffile\shell\open\command'
pdf_program=$(wine reg query "$pdf_command" /ve 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *(Default) *REG_SZ *//p')
wine reg add "$pdf_command" /ve /d '"C:\windows\notepad.exe" "%1"' /f >/dev/null 2>&1
click_control "$title" 102 Open
if opened=$(wait_for_window 'lists.pdf' 30); then
    sleep 2
    shot "$opened" win-7-open-pdf
    wine taskkill /f /im notepad.exe >/dev/null 2>&1 || true
else
    import -window root "$shots/win-7-open-pdf.png"
    echo "Open of the PDF showed no window within 30 s (screen in $shots/win-7-open-pdf.png)" >&2
    exit 1
fi
[ -z "$pdf_program" ] || wine reg add "$pdf_command" /ve /d "$pdf_program" /f >/dev/null 2>&1
sleep 1

# --- Verify, of both documents, from the Lists page.
verify() {
    turn_to " Lists"
    click_control "$title" 80 "Verify..."
    answer_file_dialog '^Document to Verify$' "$short_folder\\$1"
    report=$(find_window '^Verify$' 30)
    expect_shown Verify "Verify did not prove $1" \
        "shown .* Static \"The document holds the genuine lists of the seed it shows\..*"
    sleep 1
    shot "$report" "$2"
    close_report Verify
    turn_to Output
}
verify lists.rtf win-8-verify-rtf
verify lists.pdf win-9-verify-pdf
echo "Verify: lists.rtf and lists.pdf verified"

# --- Print...: the preview's first and last page, and Print's dialog, on
# the printer of the run's own print server (build-windows.sh), which Wine
# takes as its default. Without it the window can only say that no printer
# is set up, and the check fails, showing what it said.
click_control "$title" 101 "Print..."
preview=""
for _ in $(seq 1 60); do
    preview=$(xdotool search --onlyvisible --name '^Print Preview' 2>/dev/null | tail -n 1 || true)
    [ -n "$preview" ] && break
    if probe show Message 2>/dev/null |
        grep -q -x 'shown .* Static "The print preview could not be opened: no printer or paper is set up."'; then
        break
    fi
    sleep 1
done
if [ -z "$preview" ]; then
    message=$(find_window '^Message$' 5)
    shot "$message" win-10-preview-no-printer
    echo "print preview: NOT shown; the window found no printer (CUPS_SERVER=${CUPS_SERVER:-})" \
        "and said \"The print preview could not be opened: no printer or paper is set up.\"" \
        "(screen in $shots/win-10-preview-no-printer.png)" >&2
    exit 1
else
    preview_title=$(xdotool getwindowname "$preview")
    sleep 3
    probe show "$preview_title" >"$work/preview-first.txt"
    shot "$preview" win-10-preview-first
    last=$(sed -n 's/^shown .* Static "\/ *\([0-9][0-9]*\)"$/\1/p' "$work/preview-first.txt" | head -n 1)
    [ -n "$last" ] || last=$(sed -n 's/^shown .* Static ".*of \([0-9][0-9]*\)"$/\1/p' \
        "$work/preview-first.txt" | head -n 1)
    [ -n "$last" ] && [ "$last" -gt 1 ] ||
        { echo "the preview names no page count above 1:" >&2; cat "$work/preview-first.txt" >&2; exit 1; }
    expect_shown "$preview_title" "the preview does not start on page 1" 'shown .* Edit "1"'
    # Its "Last page" button (wxID_PREVIEW_LAST).
    click_control "$preview_title" 7
    expect_shown "$preview_title" "the preview did not turn to its last page, $last" \
        "shown .* Edit \"$last\""
    sleep 2
    shot "$preview" win-11-preview-last
    echo "print preview: pages 1 and $last of $last drawn"
    # Its "Print" button (wxID_PREVIEW_PRINT): the system's print dialog.
    click_control "$preview_title" 4
    if print_dialog=$(wait_for_window '^Print$' 30); then
        sleep 2
        shot "$print_dialog" win-12-print-dialog
        xdotool key --window "$print_dialog" Escape
    else
        import -window root "$shots/win-12-print-dialog.png"
        echo "Print showed no print dialog within 30 s (screen in $shots/win-12-print-dialog.png)" >&2
        exit 1
    fi
    sleep 2
    # The preview closes with its own "Close" button (wxID_PREVIEW_CLOSE).
    click_control "$preview_title" 1 || xdotool key --window "$preview" Escape
    sleep 2
fi

# --- Settings kept between two starts: "Landscape" and "12 pt" chosen, the
# window closed and started again.
click_control "$title" any Landscape
click_control "$title" any "12 pt"
expect_shown "$title" "Landscape was not chosen" 'shown .* Button "Landscape" checked'
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
place_before="$X,$Y ${WIDTH}x$HEIGHT"
xdotool key --window "$window" alt+F4
for _ in $(seq 1 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 1
done
if kill -0 "$pid" 2>/dev/null; then
    import -window root "$shots/failed.png"
    echo "the window did not close (screen in $shots/failed.png)" >&2
    exit 1
fi
wineserver -w
wine reg query 'HKCU\Software\Marlowen' /s 2>/dev/null | tr -d '\r' >"$work/registry.txt" || true
for value in 'PageLayout.*0x1' 'FontSize.*0x2' 'Width'; do
    grep -q "$value" "$work/registry.txt" ||
        { echo "the registry holds no $value:" >&2; cat "$work/registry.txt" >&2; exit 1; }
done
echo "registry: HKCU\\Software\\Marlowen holds $(grep -c REG_ "$work/registry.txt") values"
title=Marlowen
start_program
eval "$(xdotool getwindowgeometry --shell "$window")"
place_after="$X,$Y ${WIDTH}x$HEIGHT"
turn_to Output
expect_shown "$title" "the second start forgot Landscape" 'shown .* Button "Landscape" checked'
expect_shown "$title" "the second start forgot 12 pt" 'shown .* Button "12 pt" checked'
sleep 1
shot "$window" win-13-settings-kept
echo "settings kept: Landscape and 12 pt chosen again; the window at $place_after" \
    "(closed at $place_before)"
if [ "$place_before" != "$place_after" ]; then
    echo "the window came back at $place_after, not where it was closed ($place_before)" >&2
    exit 1
fi
