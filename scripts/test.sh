#!/bin/sh
# Builds Marlowen and runs every test: unit, command-line and window tests,
# then all of them again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzzers for a minute each, then the core, marlowen-cli and their
# tests cross-built for Windows and run under Wine. Works from a fresh
# Debian 12 clone.
#
#   JOBS=2          parallel build jobs
#   FUZZ_SECONDS=60 how long each fuzzer runs (0 skips fuzzing)
set -eu

cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
start=$(date +%s)

# A step that fails ends the run: the window tests running in the background
# end with it instead of living on with their displays.
window_tests=""
kill_tree() {
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        kill_tree "$child"
    done
    kill "$1" 2>/dev/null || true
}
trap '[ -z "$window_tests" ] || kill_tree "$window_tests"' EXIT

step() {
    echo
    echo "=== $* ($(($(date +%s) - start)) s)"
}

step "Dependencies"
scripts/install-deps.sh windows

step "Format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

# Where the machine keeps a compiler cache between runs, the builds use it
# (the precompiled header's compiles are cached only with these sloppiness
# settings); a fresh machine without ccache builds everything.
launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
fi

step "Build (build/)"
# The core library, marlowen-cli and the core tests are compiled without any
# of the toolkit's include paths, so a window include in the core fails here;
# a test checks the headers the build never compiles. The benchmarks are left
# to the command that runs them (README), as nothing here would. Line tables
# are all the debug information a failure's backtrace needs; full debug
# information made every compile a third slower.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DMARLOWEN_BUILD_GUI=ON -DMARLOWEN_BUILD_TESTS=ON -DMARLOWEN_BUILD_BENCHMARKS=OFF \
    -DMARLOWEN_SANITIZE=OFF -DMARLOWEN_WERROR=ON $launcher
cmake --build build -j "$JOBS"

step "Tests"
(cd build && ctest --output-on-failure -j "$JOBS" -E '^gui_')
# The window tests wait on their displays most of the time: they run while
# the sanitizer tree builds, and report when it is built.
(cd build && ctest --output-on-failure -j "$JOBS" -R '^gui_') >build/window-tests.log 2>&1 &
window_tests=$!

# One clang tree serves the sanitizer tests and the fuzzers: the code is
# compiled once, with the coverage the fuzzers need, which the tests ignore.
if [ "$FUZZ_SECONDS" -gt 0 ]; then fuzzers=ON; else fuzzers=OFF; fi
step "Sanitizer build and tests (build-sanitize/)"
cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DMARLOWEN_SANITIZE=ON \
    -DMARLOWEN_BUILD_GUI=ON -DMARLOWEN_BUILD_TESTS=ON -DMARLOWEN_BUILD_BENCHMARKS=OFF \
    -DMARLOWEN_BUILD_FUZZERS=$fuzzers $launcher
cmake --build build-sanitize -j "$JOBS"
step "Window tests (build/)"
if ! wait "$window_tests"; then
    window_tests=""
    cat build/window-tests.log
    echo "window tests failed (build/)" >&2
    exit 1
fi
window_tests=""
tail -n 4 build/window-tests.log
step "Sanitizer tests (build-sanitize/)"
# GTK and fontconfig keep caches until exit that the leak checker reports as
# leaks; the window tests still run under every other check, beside the
# others, and report after them.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$((JOBS * 2))" -R '^gui_') \
    >build-sanitize/window-tests.log 2>&1 &
window_tests=$!
(cd build-sanitize && ctest --output-on-failure -j "$JOBS" -E '^gui_')
if ! wait "$window_tests"; then
    window_tests=""
    cat build-sanitize/window-tests.log
    echo "window tests failed (build-sanitize/)" >&2
    exit 1
fi
window_tests=""
tail -n 4 build-sanitize/window-tests.log

if [ "$FUZZ_SECONDS" -gt 0 ]; then
    step "Fuzzing each fuzzer for $FUZZ_SECONDS s, side by side"
    pids=""
    for fuzzer in build-sanitize/fuzz/fuzz_*; do
        [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
        name=$(basename "$fuzzer")
        # Work on a copy so the seed corpus in the tree stays small.
        corpus="build-sanitize/corpus/$name"
        rm -rf "$corpus"
        mkdir -p "$corpus"
        if [ -d "fuzz/corpus/$name" ]; then
            cp -R "fuzz/corpus/$name/." "$corpus/"
        fi
        "$fuzzer" -max_total_time="$FUZZ_SECONDS" -max_len=8192 -print_final_stats=1 \
            -artifact_prefix="build-sanitize/$name-" "$corpus" >"build-sanitize/$name.log" 2>&1 &
        pids="$pids $!:$name"
    done
    failed=""
    for entry in $pids; do
        name=${entry#*:}
        if wait "${entry%%:*}"; then
            echo "--- $name"
            tail -n 12 "build-sanitize/$name.log"
        else
            tail -n 80 "build-sanitize/$name.log"
            echo "$name failed; the input that broke it is in build-sanitize/$name-*" >&2
            failed="$failed $name"
        fi
    done
    [ -z "$failed" ] || exit 1
fi

step "Windows: the core, marlowen-cli and their tests under Wine (build-windows-core/)"
JOBS=$JOBS scripts/test-windows-core.sh "$(pwd)/build/src/cli/marlowen-cli"

step "All tests passed"
