#!/bin/sh
# The menu entry as desktops read it: desktop-file-validate finds nothing to
# say, not even a hint (two main categories show the program twice in some
# menus), and the entry passes the file it is opened with to the program.
#   check_menu_entry.sh DESKTOP_FILE_VALIDATE ENTRY
set -u
out=$("$1" "$2" 2>&1)
status=$?
[ -n "$out" ] && printf '%s\n' "$out"
[ "$status" -eq 0 ] && [ -z "$out" ] || exit 1
grep -qx 'Exec=marlowen %f' "$2" || { echo "$2: Exec does not pass the file (%f)"; exit 1; }
