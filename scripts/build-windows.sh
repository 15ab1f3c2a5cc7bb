#!/bin/sh
# Cross-builds Marlowen for 64-bit Windows on Debian 12 and tests it under Wine:
# marlowen.exe, marlowen-cli.exe and Marlowen.chm, an NSIS installer and a zip
# of the same files, all in build-windows/dist/.
#
# The toolkit (Debian's wxWidgets 3.2, about 20 minutes on two cores) is built
# once from Debian's own source package and kept in a cache folder of the
# user's, outside the work tree, so that a new clone on the same machine
# reuses it; later runs reuse it as long as its configuration below is
# unchanged, and an interrupted build goes on where it stopped. The source
# package comes from the archive the system's apt configuration names. The
# PDF needs only zlib (Debian's libz-mingw-w64-dev): Marlowen writes it
# itself, with its font compiled in.
#
#   JOBS=2   parallel build jobs
#   MARLOWEN_WINDOWS_CACHE=DIR   the cache folder (default
#            ${XDG_CACHE_HOME:-$HOME/.cache}/marlowen/windows); removing it
#            makes the next run build the toolkit again
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
JOBS=${JOBS:-2}
out="$root/build-windows"
cache_home=${XDG_CACHE_HOME:-${HOME:-}/.cache}
if [ -z "${MARLOWEN_WINDOWS_CACHE:-}" ] && [ "$cache_home" = "/.cache" ]; then
    echo "build-windows: neither HOME nor XDG_CACHE_HOME is set; set MARLOWEN_WINDOWS_CACHE" \
        "to a folder for the toolkit and library caches" >&2
    exit 1
fi
cache=${MARLOWEN_WINDOWS_CACHE:-$cache_home/marlowen/windows}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
start=$(date +%s)
host=x86_64-w64-mingw32

step() {
    echo
    echo "=== $* ($(($(date +%s) - start)) s)"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "build-windows: run as root or install sudo to install: $*" >&2
        exit 1
    fi
}

echo "build-windows: toolkit cache in $cache"
echo "  (clear them with: rm -rf '$cache'; another folder: MARLOWEN_WINDOWS_CACHE=DIR)"

step "Dependencies"
scripts/install-deps.sh
PACKAGES="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 wine nsis dpkg-dev librsvg2-bin \
googletest imagemagick xvfb xauth xdotool zip cmake make pkg-config poppler-utils cups-daemon \
cups-client"
missing=""
for package in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing="$missing $package"
done
if [ -n "$missing" ]; then
    echo "build-windows: installing$missing"
    as_root apt-get update
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
fi

# Debian's source packages, for the toolkit.
DEBIAN_SOURCE_CACHE=$cache
DEBIAN_SOURCE_WHO=build-windows
. scripts/debian-source.sh

rebuild_rest=""

# The help viewer, the rich text box and the grid need core, base and html;
# nothing here reads images, compressed streams or XML.
WX_CONFIGURE="--host=$host --build=x86_64-linux-gnu --disable-shared \
--without-libpng --without-libjpeg --without-libtiff --without-zlib --without-expat \
--without-liblzma --without-opengl --disable-webview --disable-mediactrl --disable-stc \
--disable-xrc --disable-svg --disable-richtext --disable-aui --disable-propgrid \
--disable-ribbon --with-regex=builtin"
wx_prefix="$cache/wx-msw"
wx_stamp="$wx_prefix/configured-with"
# wx-config holds its prefix: a cache folder moved elsewhere builds it again.
WX_CONFIGURE="$WX_CONFIGURE --prefix=$wx_prefix"

if [ -f "$wx_stamp" ] && [ "$(cat "$wx_stamp")" = "$WX_CONFIGURE" ]; then
    step "Toolkit: reusing $wx_prefix"
else
    step "Toolkit sources (Debian's wxwidgets3.2 source package)"
    [ -x "$src/wx/configure" ] || debian_source wxwidgets3.2 wx

    step "Toolkit build for Windows (long; cached in $wx_prefix)"
    # An interrupted build of the same configuration goes on where it stopped.
    wx_build="$cache/wx-build"
    if [ ! -f "$wx_build/Makefile" ] || [ "$(cat "$wx_build/configured-with" 2>/dev/null)" != "$WX_CONFIGURE" ]; then
        rm -rf "$wx_build"
        mkdir -p "$wx_build"
        # shellcheck disable=SC2086
        (cd "$wx_build" && "$src/wx/configure" $WX_CONFIGURE \
            CC=$host-gcc-posix CXX=$host-g++-posix >configure.log 2>&1) ||
            { tail -n 40 "$wx_build/configure.log"; exit 1; }
        echo "$WX_CONFIGURE" >"$wx_build/configured-with"
    fi
    rm -rf "$wx_prefix"
    (cd "$wx_build" &&
        { nice -n 10 make -j "$JOBS" >>make.log 2>&1 || { tail -n 60 make.log; exit 1; }; } &&
        { make install >install.log 2>&1 || { tail -n 40 install.log; exit 1; }; })
    echo "$WX_CONFIGURE" >"$wx_stamp"
    rebuild_rest=yes
fi

step "Linux marlowen-cli, the reference for the Windows one (build-windows/linux)"
# With the system's own libraries: the search path set above is the Windows one.
env -u PKG_CONFIG_LIBDIR cmake -S . -B "$out/linux" -DCMAKE_BUILD_TYPE=Release \
    -DMARLOWEN_BUILD_GUI=OFF -DMARLOWEN_BUILD_TESTS=OFF -DMARLOWEN_BUILD_BENCHMARKS=OFF \
    -DMARLOWEN_SANITIZE=OFF >/dev/null
env -u PKG_CONFIG_LIBDIR cmake --build "$out/linux" -j "$JOBS" --target marlowen-cli

step "Cross-build for Windows (build-windows/app)"
fmt_prefix="$out/fmt"
scripts/windows-fmt.sh "$fmt_prefix"
qrcodegen_prefix="$out/qrcodegen"
scripts/windows-qrcodegen.sh "$qrcodegen_prefix" "$cache"
app="$out/app"
# The programs link the toolkit's libraries by name, so the build does not
# see a rebuilt one: programs linked before are linked again.
if [ -n "$rebuild_rest" ] && [ -d "$app" ]; then
    find "$app" -name '*.exe' -type f -delete
fi
cmake -S . -B "$app" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMARLOWEN_WX_PREFIX="$wx_prefix" \
    -Dfmt_DIR="$fmt_prefix/cmake" -DMARLOWEN_QRCODEGEN_DIR="$qrcodegen_prefix" \
    -DwxWidgets_CONFIG_EXECUTABLE="$wx_prefix/bin/wx-config" \
    -DMARLOWEN_GTEST_SOURCE_DIR=/usr/src/googletest \
    -DMARLOWEN_BUILD_GUI=ON -DMARLOWEN_BUILD_TESTS=ON -DMARLOWEN_BUILD_BENCHMARKS=OFF \
    -DMARLOWEN_SANITIZE=OFF >"$out/app-configure.log" || { cat "$out/app-configure.log"; exit 1; }
cmake --build "$app" -j "$JOBS"
for exe in "$app/src/app/marlowen.exe" "$app/src/cli/marlowen-cli.exe"; do
    # Only Windows' own DLLs may be needed.
    extra=$($host-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' |
        grep -v -x -E 'kernel32.dll|user32.dll|gdi32.dll|comdlg32.dll|winspool.drv|winmm.dll|shell32.dll|shlwapi.dll|comctl32.dll|ole32.dll|oleaut32.dll|uuid.dll|rpcrt4.dll|advapi32.dll|version.dll|ws2_32.dll|wininet.dll|winhttp.dll|oleacc.dll|uxtheme.dll|msvcrt.dll|imm32.dll|msimg32.dll|gdiplus.dll|dwmapi.dll|api-ms-win-.*' || true)
    if [ -n "$extra" ]; then
        echo "build-windows: $(basename "$exe") needs DLLs that Windows lacks: $extra" >&2
        exit 1
    fi
done

# The scripts under Wine ask Windows what the program's windows show.
$host-gcc-posix -O2 -Wall -Wextra -o "$out/window_probe.exe" tests/windows/window_probe.c
export WINDOW_PROBE="$out/window_probe.exe"

step "Tests under Wine"
export WINEPREFIX="$out/wine"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Arguments with accents reach the programs as the shell wrote them: UTF-8.
export LC_ALL=C.UTF-8
# One X server for everything Wine shows, on a display number it picks itself.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do
    [ -s "$display_file" ] && break
    sleep 0.2
done
export DISPLAY=":$(cat "$display_file")"
rm -f "$display_file"
. tests/windows/print_server.sh
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    stop_print_server
}
trap cleanup EXIT
# Before Wine starts: it takes the print server's printer as its default.
start_print_server "$out/print-server" tests/windows/test_printer.ppd
# The first start makes the Wine prefix (about a minute); later runs reuse it.
wineboot -i >/dev/null 2>&1 || true
wineserver -w

for tests in core_tests cli/cli_tests; do
    echo "--- $tests.exe"
    log="$out/$(basename "$tests").log"
    if ! wine "$app/tests/$tests.exe" --gtest_brief=1 >"$log" 2>&1; then
        tr -d '\r' <"$log" | tail -n 60
        echo "build-windows: $tests.exe failed under Wine" >&2
        exit 1
    fi
    tr -d '\r' <"$log" | tail -n 3
done

echo "--- marlowen-cli.exe against the Linux marlowen-cli"
tests/windows/compare_cli.sh "$out/linux/src/cli/marlowen-cli" "$app/src/cli/marlowen-cli.exe" \
    "$out/cli-compare"

echo "--- the window, page by page (screenshots in build-windows/screenshots)"
# Display scaling as Windows' LogPixels gives it: 96 is 100%, 144 is 150%.
set_scaling() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -w
}
set_scaling 96
rm -rf "$out/screenshots"
mkdir -p "$out/screenshots"
tests/windows/window_under_wine.sh "$app/src/app/marlowen.exe" "$out/screenshots/built"

echo "--- the window again at 150% display scaling (screenshots built-150-*)"
# Most Windows laptops run at 125% or 150%: the window and everything in it
# must grow with the fonts, not keep its pixels and cut its labels off.
set_scaling 144
tests/windows/window_under_wine.sh "$app/src/app/marlowen.exe" "$out/screenshots/built-150"
set_scaling 96
width_100=$(identify -format %w "$out/screenshots/built-1-srs.png")
width_150=$(identify -format %w "$out/screenshots/built-150-1-srs.png")
if [ $((width_150 * 100)) -lt $((width_100 * 140)) ]; then
    echo "build-windows: at 150% the window is $width_150 pixels wide, at 100% $width_100:" \
        "it does not grow with the fonts" >&2
    exit 1
fi
echo "window width: $width_100 pixels at 100%, $width_150 at 150%"

echo "--- the window loads a project, plans, writes, opens, verifies and prints through its own"
echo "    dialogs, and keeps its settings (screenshots in build-windows/window-run/shots)"
tests/windows/window_run_under_wine.sh "$app/src/app/marlowen.exe" \
    "$out/linux/src/cli/marlowen-cli" examples/sample_project.csv "$out/window-run"

step "Installer and zip (build-windows/dist)"
version=$(sed -n 's/^project(Marlowen VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage="$out/stage"
dist="$out/dist"
rm -rf "$stage" "$dist"
mkdir -p "$stage" "$dist"
cp "$app/src/app/marlowen.exe" "$app/src/cli/marlowen-cli.exe" "$app/help/Marlowen.chm" \
    examples/sample_project.csv "$stage/"
# The licence of the font compiled into the programs (GPL 2 with the font
# exception), with the GPL's text that it refers to, in lines Notepad shows.
{
    cat fonts/LICENSE
    printf '\n\n'
    cat /usr/share/common-licenses/GPL-2
} | sed 's/$/\r/' >"$stage/LiberationMono-License.txt"
# The licence of the QR Code generator the programs are linked with (MIT).
sed 's/$/\r/' "$qrcodegen_prefix/LICENSE.txt" >"$stage/QR-Code-generator-License.txt"
$host-strip "$stage/marlowen.exe" "$stage/marlowen-cli.exe"
setup="$dist/Marlowen-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$app/src/app/marlowen.ico" \
    -DOUTFILE="$setup" packaging/windows/marlowen.nsi
(cd "$stage" && zip -q -X "$dist/Marlowen-$version-windows-x64.zip" ./*)

step "Installer under Wine: silent install, start, silent uninstall"
# What names the default programs of .csv and .txt; the installer adds
# Marlowen to their "Open with" lists and must leave this as it was.
# A key the installer had to create has no default, as one that was missing.
file_defaults() {
    for ext in .csv .txt; do
        value=$(wine reg query "HKLM\\Software\\Classes\\$ext" /ve 2>/dev/null | tr -d '\r' |
            sed -n 's/^ *(Default) *REG_SZ *//p')
        [ "$value" != "(value not set)" ] || value=""
        echo "$ext=$value"
    done
}
# Windows opens .txt with Notepad (txtfile); a fresh Wine prefix names no
# program for it, so the check has a default to keep.
file_defaults | grep -q '^\.txt=.' ||
    wine reg add 'HKLM\Software\Classes\.txt' /ve /d txtfile /f >/dev/null 2>&1
defaults_before=$(file_defaults)
wine "$setup" /S
wineserver -w
for ext in .csv .txt; do
    wine reg query "HKLM\\Software\\Classes\\$ext\\OpenWithProgids" /v Marlowen.Project \
        >/dev/null 2>&1 || { echo "Open with does not list Marlowen for $ext" >&2; exit 1; }
    wine reg query "HKLM\\Software\\Classes\\Applications\\marlowen.exe\\SupportedTypes" \
        /v "$ext" >/dev/null 2>&1 || { echo "marlowen.exe does not list $ext" >&2; exit 1; }
done
[ "$(file_defaults)" = "$defaults_before" ] ||
    { echo "the installer changed the default program of .csv or .txt" >&2; exit 1; }
installed="$WINEPREFIX/drive_c/Program Files/Marlowen"
for file in marlowen.exe marlowen-cli.exe Marlowen.chm LiberationMono-License.txt \
    QR-Code-generator-License.txt \
    Uninstall.exe; do
    [ -f "$installed/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Marlowen/Marlowen.lnk"
[ -f "$menu" ] || { echo "no Start menu entry: $menu" >&2; exit 1; }
tests/windows/window_under_wine.sh "$installed/marlowen.exe" "$out/screenshots/installed"
# The installed program writes a PDF with its font embedded.
rm -f "$out/installed.pdf"
wine "$installed/marlowen-cli.exe" "$(winepath -w "$root/examples/sample_project.csv")" \
    -o "$(winepath -w "$out/installed.pdf")" >/dev/null
pdffonts "$out/installed.pdf" 2>/dev/null | grep -q 'LiberationMono.* yes ' ||
    { echo "the installed marlowen-cli.exe wrote no PDF with its font" >&2; exit 1; }
wine "$installed/Uninstall.exe" /S
wineserver -w
sleep 2
if wine reg query "HKLM\\Software\\Classes\\Applications\\marlowen.exe" >/dev/null 2>&1 ||
    wine reg query "HKLM\\Software\\Classes\\.csv\\OpenWithProgids" /v Marlowen.Project \
        >/dev/null 2>&1; then
    echo "the uninstaller left Marlowen in Open with" >&2
    exit 1
fi
for file in marlowen.exe marlowen-cli.exe Marlowen.chm LiberationMono-License.txt \
    QR-Code-generator-License.txt; do
    if [ -e "$installed/$file" ]; then
        echo "the uninstaller left $installed/$file" >&2
        exit 1
    fi
done

step "Done"
ls -l "$dist"
