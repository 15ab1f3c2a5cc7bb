# Sourced by scripts/build-windows.sh: a print server of the run's own, so
# that Wine has a printer and the window's print preview and Print dialog can
# be shown. CUPS with one PostScript printer that prints into /dev/null,
# listening only on a socket in the run's folder and reached only through
# CUPS_SERVER: the machine's own printers and print server, if any, are left
# alone, and nothing is printed anywhere.
#
#   start_print_server DIR PPD   starts it with the printer PPD describes
#                                (exports CUPS_SERVER); its log in DIR
#   stop_print_server        stops it

print_server_pid=""

start_print_server() {
    print_dir=$(realpath -m "$1")
    rm -rf "$print_dir"
    mkdir -p "$print_dir/state" "$print_dir/cache" "$print_dir/spool" "$print_dir/tmp"
    cat >"$print_dir/cupsd.conf" <<CONF
Listen $print_dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$print_dir/cups-files.conf" <<CONF
ServerRoot $print_dir
StateDir $print_dir/state
CacheDir $print_dir/cache
RequestRoot $print_dir/spool
TempDir $print_dir/tmp
AccessLog $print_dir/access_log
ErrorLog $print_dir/error_log
PageLog $print_dir/page_log
FileDevice Yes
CONF
    /usr/sbin/cupsd -f -c "$print_dir/cupsd.conf" -s "$print_dir/cups-files.conf" &
    print_server_pid=$!
    export CUPS_SERVER="$print_dir/cups.sock"
    for _ in $(seq 1 50); do
        [ -S "$CUPS_SERVER" ] && break
        sleep 0.2
    done
    # lpadmin warns that PPD files are deprecated; they are what Wine's
    # PostScript driver reads its paper sizes from.
    if ! lpadmin -p Marlowen_Test_Printer -E -v file:///dev/null \
        -P "$2" 2>"$print_dir/lpadmin.log" ||
        ! lpadmin -d Marlowen_Test_Printer 2>>"$print_dir/lpadmin.log"; then
        cat "$print_dir/lpadmin.log" "$print_dir/error_log" >&2 2>/dev/null || true
        echo "build-windows: the run's print server did not take its printer" >&2
        return 1
    fi
    echo "print server: $(lpstat -d) ($CUPS_SERVER)"
}

stop_print_server() {
    [ -z "$print_server_pid" ] || kill "$print_server_pid" 2>/dev/null || true
    print_server_pid=""
}
