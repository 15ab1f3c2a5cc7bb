#!/bin/sh
# Drives the Windows program under Wine as a crew member would, with mouse and
# keyboard through its own dialogs: loads a project from a folder named with
# accents, presses "Generate Output!", accepts all lists and saves the
# document beside the project. The document must be byte for byte what the
# Linux marlowen-cli writes for the same project. Then it presses the button
# again and saves a PDF, chosen with the dialog's PDF filter: the same sheets
# and text as the Linux marlowen-cli's PDF on the region's paper (Letter).
#
#   window_run_under_wine.sh MARLOWEN_EXE LINUX_MARLOWEN_CLI PROJECT WORK_DIR
#
# Clicks go to places measured on the window at 100% display scaling.
set -eu

exe=$(realpath "$1")
linux_cli=$2
project=$3
work=$4

rm -rf "$work"
folder="$work/Forêt domaniale"
mkdir -p "$folder"
cp "$project" "$folder/coupe.csv"
"$linux_cli" "$folder/coupe.csv" -o "$work/expected.rtf"
"$linux_cli" "$folder/coupe.csv" -o "$work/expected.pdf" --paper letter
windows_folder=$(winepath -w "$folder")
# xdotool cannot type an accent into Wine, so the dialogs get the folder's
# short name; the paths they hand back are the long ones, accent and all (the
# window shows the document's path).
short_folder=$(winepath -s "$windows_folder")

wine "$exe" >"$work/wine.log" 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; wineserver -k 2>/dev/null || true; }
trap stop EXIT

# wait_for_window, and a screenshot of the whole screen when it fails.
. "$(dirname "$0")/wine_windows.sh"
find_window() {
    wait_for_window "$1" "$2" && return 0
    import -window root "$work/screen.png"
    echo "no window \"$1\" within $2 s (screen in $work/screen.png)" >&2
    return 1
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

window=$(find_window '^Marlowen$' 120)
sleep 2
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# Lists page: "Load Project".
xdotool key --window "$window" ctrl+Tab ctrl+Tab
sleep 1
xdotool mousemove --window "$window" 182 341 click 1
answer_file_dialog '^Load List File Dialog$' "$short_folder\\coupe.csv"
sleep 2

# Output page: "Generate Output!", all lists, the document beside the project.
xdotool key --window "$window" ctrl+Tab
sleep 1
xdotool mousemove --window "$window" 57 167 click 1
question=$(find_window '^List\(s\) Generation$' 30)
sleep 1
xdotool key --window "$question" Return
answer_file_dialog '^Save File Dialog$' "$short_folder\\lists.rtf"

for _ in $(seq 1 30); do
    [ -s "$folder/lists.rtf" ] && break
    sleep 1
done
sleep 2
import -window "$window" "$work/after-generate.png"
if ! cmp -s "$work/expected.rtf" "$folder/lists.rtf"; then
    echo "the window's document differs from the Linux marlowen-cli's" \
        "(screen in $work/after-generate.png)" >&2
    ls -l "$folder" >&2
    exit 1
fi
printf '%s\n' "the window loaded $windows_folder\\coupe.csv and wrote lists.rtf beside it:" \
    "$(wc -c <"$folder/lists.rtf") bytes, the same as the Linux marlowen-cli's"

# Output page still: "Generate Output!" again (every list is still
# selected, so no question), the PDF filter, a name without an extension.
xdotool mousemove --window "$window" 57 167 click 1
dialog=$(find_window '^Save File Dialog$' 30)
sleep 1
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" --delay 20 "$short_folder\\lists"
# From the name field to the file type list, and its last entry (PDF).
xdotool key --window "$dialog" Tab End
sleep 1
import -window "$dialog" "$work/pdf-filter.png"
xdotool key --window "$dialog" Return
for _ in $(seq 1 30); do
    [ -s "$folder/lists.pdf" ] && break
    sleep 1
done
sleep 3
import -window "$window" "$work/after-generate-pdf.png"
if [ ! -s "$folder/lists.pdf" ]; then
    echo "the window wrote no lists.pdf (screens in $work/pdf-filter.png, $work/after-generate-pdf.png)" >&2
    ls -l "$folder" >&2
    exit 1
fi
pdf_summary() {
    echo "pages $(pdfinfo "$1" | sed -n 's/^Pages: *//p')"
    pdfinfo -f 1 -l 100000 "$1" | grep '^Page .* size:'
    pdftotext -layout "$1" -
}
pdf_summary "$work/expected.pdf" >"$work/expected-pdf.txt"
pdf_summary "$folder/lists.pdf" >"$work/window-pdf.txt"
if ! cmp -s "$work/expected-pdf.txt" "$work/window-pdf.txt"; then
    echo "the window's PDF differs from the Linux marlowen-cli's (pages, sizes or text):" >&2
    diff "$work/expected-pdf.txt" "$work/window-pdf.txt" | head -n 20 >&2
    exit 1
fi
# Its first sheets, for a look.
pdftoppm -r 60 -png -f 1 -l 2 "$folder/lists.pdf" "$work/window-pdf-page"
printf '%s\n' "the window wrote lists.pdf beside it through the PDF filter:" \
    "$(head -n 1 "$work/window-pdf.txt"), the same sheets and text as the Linux marlowen-cli's"
