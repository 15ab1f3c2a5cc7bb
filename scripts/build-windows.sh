#!/bin/sh
# Cross-builds Marlowen for 64-bit Windows on Debian 12 and tests it under Wine:
# marlowen.exe, marlowen-cli.exe and Marlowen.chm, an NSIS installer and a zip
# of the same files, all in build-windows/dist/.
#
# The toolkit is built once from Debian's own wxWidgets 3.2 source package
# (about 20 minutes on two cores) and kept in build-windows/; later runs reuse it
# as long as its configuration below is unchanged.
#
#   JOBS=2   parallel build jobs
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
JOBS=${JOBS:-2}
out="$root/build-windows"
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

step "Dependencies"
scripts/install-deps.sh
PACKAGES="g++-mingw-w64-x86-64-posix wine64 wine nsis dpkg-dev librsvg2-bin googletest \
imagemagick xvfb xauth xdotool zip cmake make"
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

# The help viewer, the rich text box and the grid need core, base and html;
# nothing here reads images, compressed streams or XML.
WX_CONFIGURE="--host=$host --build=x86_64-linux-gnu --disable-shared \
--without-libpng --without-libjpeg --without-libtiff --without-zlib --without-expat \
--without-liblzma --without-opengl --disable-webview --disable-mediactrl --disable-stc \
--disable-xrc --disable-svg --disable-richtext --disable-aui --disable-propgrid \
--disable-ribbon --with-regex=builtin"
wx_prefix="$out/wx-msw"
wx_stamp="$wx_prefix/configured-with"

if [ -f "$wx_stamp" ] && [ "$(cat "$wx_stamp")" = "$WX_CONFIGURE" ]; then
    step "Toolkit: reusing $wx_prefix"
else
    step "Toolkit sources (Debian's wxwidgets3.2 source package)"
    # A private apt configuration holding only a deb-src line for the archive
    # the system already uses, so the system's own sources stay as they are.
    apt_dir="$out/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
    archive=$(grep -hoE '(https?|file)://[^ ]*debian/?( |$)' /etc/apt/sources.list \
        /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null \
        | grep -v security | head -n 1 | tr -d ' ')
    archive=${archive:-http://deb.debian.org/debian}
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "deb-src $archive $codename main" >"$apt_dir/sources.list"
    set -- -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o "Dir::State=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" \
        -o Dir::State::status=/var/lib/dpkg/status
    src="$out/src"
    if [ ! -x "$src/wx/configure" ]; then
        apt-get "$@" update
        rm -rf "$src"
        mkdir -p "$src"
        (cd "$src" && apt-get "$@" source --download-only wxwidgets3.2 &&
            dpkg-source -x wxwidgets3.2_*.dsc wx)
    fi
    set --

    step "Toolkit build for Windows (long; cached in $wx_prefix)"
    # An interrupted build of the same configuration goes on where it stopped.
    wx_build="$out/wx-build"
    if [ ! -f "$wx_build/Makefile" ] || [ "$(cat "$wx_build/configured-with" 2>/dev/null)" != "$WX_CONFIGURE" ]; then
        rm -rf "$wx_build"
        mkdir -p "$wx_build"
        # shellcheck disable=SC2086
        (cd "$wx_build" && "$src/wx/configure" --prefix="$wx_prefix" $WX_CONFIGURE \
            CC=$host-gcc-posix CXX=$host-g++-posix >configure.log 2>&1) ||
            { tail -n 40 "$wx_build/configure.log"; exit 1; }
        echo "$WX_CONFIGURE" >"$wx_build/configured-with"
    fi
    rm -rf "$wx_prefix"
    (cd "$wx_build" &&
        { nice -n 10 make -j "$JOBS" >>make.log 2>&1 || { tail -n 60 make.log; exit 1; }; } &&
        { make install >install.log 2>&1 || { tail -n 40 install.log; exit 1; }; })
    echo "$WX_CONFIGURE" >"$wx_stamp"
fi

step "Linux marlowen-cli, the reference for the Windows one (build-windows/linux)"
cmake -S . -B "$out/linux" -DCMAKE_BUILD_TYPE=Release -DMARLOWEN_BUILD_GUI=OFF \
    -DMARLOWEN_BUILD_TESTS=OFF -DMARLOWEN_BUILD_BENCHMARKS=OFF -DMARLOWEN_SANITIZE=OFF >/dev/null
cmake --build "$out/linux" -j "$JOBS" --target marlowen-cli

step "Cross-build for Windows (build-windows/app)"
app="$out/app"
cmake -S . -B "$app" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMARLOWEN_WX_PREFIX="$wx_prefix" \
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
cleanup() { wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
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

echo "--- the window loads a project and writes its document through its own dialogs"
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
$host-strip "$stage/marlowen.exe" "$stage/marlowen-cli.exe"
setup="$dist/Marlowen-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$app/src/app/marlowen.ico" \
    -DOUTFILE="$setup" packaging/windows/marlowen.nsi
(cd "$stage" && zip -q -X "$dist/Marlowen-$version-windows-x64.zip" ./*)

step "Installer under Wine: silent install, start, silent uninstall"
wine "$setup" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Marlowen"
for file in marlowen.exe marlowen-cli.exe Marlowen.chm Uninstall.exe; do
    [ -f "$installed/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Marlowen/Marlowen.lnk"
[ -f "$menu" ] || { echo "no Start menu entry: $menu" >&2; exit 1; }
tests/windows/window_under_wine.sh "$installed/marlowen.exe" "$out/screenshots/installed"
wine "$installed/Uninstall.exe" /S
wineserver -w
sleep 2
if [ -e "$installed/marlowen.exe" ]; then
    echo "the uninstaller left $installed/marlowen.exe" >&2
    exit 1
fi

step "Done"
ls -l "$dist"
