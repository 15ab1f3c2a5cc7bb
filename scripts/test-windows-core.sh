#!/bin/sh
# Cross-builds the core, marlowen-cli and the core and command-line tests for
# 64-bit Windows (MinGW-w64, no toolkit, nothing cached between runs) and runs
# them under Wine, then compares marlowen-cli.exe's documents with the Linux
# marlowen-cli's (the same RTF bytes, each PDF proven by the other side's
# verify). The test command runs it, so a change that breaks Windows fails
# there; scripts/build-windows.sh builds and tests the whole program.
#
#   scripts/test-windows-core.sh LINUX_MARLOWEN_CLI
#   JOBS=2   parallel build jobs
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
JOBS=${JOBS:-2}
linux_cli=$1
out="$root/build-windows-core"
host=x86_64-w64-mingw32

scripts/install-deps.sh windows

fmt_prefix="$out/fmt"
scripts/windows-fmt.sh "$fmt_prefix"
qrcodegen_prefix="$out/qrcodegen"
scripts/windows-qrcodegen.sh "$qrcodegen_prefix" "$out/debian-source"
launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
cmake -S . -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -Dfmt_DIR="$fmt_prefix/cmake" \
    -DMARLOWEN_QRCODEGEN_DIR="$qrcodegen_prefix" \
    -DMARLOWEN_GTEST_SOURCE_DIR=/usr/src/googletest -DMARLOWEN_WERROR=ON \
    -DMARLOWEN_BUILD_GUI=OFF -DMARLOWEN_BUILD_TESTS=ON -DMARLOWEN_BUILD_BENCHMARKS=OFF \
    -DMARLOWEN_SANITIZE=OFF $launcher >"$out/configure.log" || { cat "$out/configure.log"; exit 1; }
cmake --build "$out/build" -j "$JOBS" --target core_tests cli_tests marlowen-cli
cli="$out/build/src/cli/marlowen-cli.exe"
# Only Windows' own DLLs may be needed.
extra=$($host-objdump -p "$cli" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' |
    grep -v -x -E 'kernel32.dll|user32.dll|shell32.dll|advapi32.dll|msvcrt.dll|api-ms-win-.*' || true)
if [ -n "$extra" ]; then
    echo "test-windows-core: marlowen-cli.exe needs DLLs that Windows lacks: $extra" >&2
    exit 1
fi

# A Wine prefix of this run's own; console programs need no display.
export WINEPREFIX="$out/wine"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
unset DISPLAY
cleanup() { wineserver -k 2>/dev/null || true; }
trap cleanup EXIT
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w

for tests in tests/core_tests tests/cli/cli_tests; do
    log="$out/$(basename "$tests").log"
    if ! wine "$out/build/$tests.exe" --gtest_brief=1 >"$log" 2>&1; then
        tr -d '\r' <"$log" | tail -n 60
        echo "test-windows-core: $(basename "$tests").exe failed under Wine" >&2
        exit 1
    fi
    echo "$(basename "$tests").exe under Wine: $(tr -d '\r' <"$log" | grep -E 'PASSED|tests ran' | tail -n 1)"
done

tests/windows/compare_cli.sh "$linux_cli" "$cli" "$out/cli-compare"
