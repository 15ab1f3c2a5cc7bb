#!/bin/sh
# Builds Marlowen and runs every test: unit, command-line and window tests,
# then all of them again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then each fuzzer for a minute. Works from a fresh Debian 12 clone.
#
#   JOBS=2          parallel build jobs
#   FUZZ_SECONDS=60 how long each fuzzer runs (0 skips fuzzing)
set -eu

cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
start=$(date +%s)

step() {
    echo
    echo "=== $* ($(($(date +%s) - start)) s)"
}

step "Dependencies"
scripts/install-deps.sh test

step "Format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

step "Build (build/)"
# The core library, marlowen-cli and the core tests are compiled without any
# of the toolkit's include paths, so a window include in the core fails here;
# a test checks the headers the build never compiles.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLOWEN_BUILD_GUI=ON \
    -DMARLOWEN_BUILD_TESTS=ON -DMARLOWEN_BUILD_BENCHMARKS=ON -DMARLOWEN_SANITIZE=OFF \
    -DMARLOWEN_WERROR=ON
cmake --build build -j "$JOBS"

step "Tests"
(cd build && ctest --output-on-failure -j "$JOBS" -E '^gui_')
# Serially: window tests each start their own Xvfb server.
(cd build && ctest --output-on-failure -R '^gui_')

step "Sanitizer build and tests (build-sanitize/)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMARLOWEN_SANITIZE=ON \
    -DMARLOWEN_BUILD_GUI=ON -DMARLOWEN_BUILD_TESTS=ON -DMARLOWEN_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j "$JOBS"
(cd build-sanitize && ctest --output-on-failure -j "$JOBS" -E '^gui_')
# GTK and fontconfig keep caches until exit that the leak checker reports as
# leaks; the window tests still run under every other check, one at a time.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -R '^gui_')

if [ "$FUZZ_SECONDS" -gt 0 ]; then
    step "Fuzz build (build-fuzz/)"
    cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
        -DMARLOWEN_BUILD_GUI=OFF -DMARLOWEN_BUILD_TESTS=OFF -DMARLOWEN_BUILD_BENCHMARKS=OFF \
        -DMARLOWEN_BUILD_FUZZERS=ON
    cmake --build build-fuzz -j "$JOBS"
    for fuzzer in build-fuzz/fuzz/fuzz_*; do
        [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
        name=$(basename "$fuzzer")
        step "Fuzzing $name for $FUZZ_SECONDS s"
        # Work on a copy so the seed corpus in the tree stays small.
        corpus="build-fuzz/corpus/$name"
        rm -rf "$corpus"
        mkdir -p "$corpus"
        if [ -d "fuzz/corpus/$name" ]; then
            cp -R "fuzz/corpus/$name/." "$corpus/"
        fi
        log="build-fuzz/$name.log"
        # The PDF form loads fontconfig, whose configuration the leak checker
        # counts as leaked (see the suppressions the tests use).
        if ! LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan_suppressions.txt" \
            "$fuzzer" -max_total_time="$FUZZ_SECONDS" -max_len=8192 -print_final_stats=1 \
            -artifact_prefix="build-fuzz/$name-" "$corpus" >"$log" 2>&1; then
            tail -n 80 "$log"
            echo "$name failed; the input that broke it is in build-fuzz/$name-*" >&2
            exit 1
        fi
        tail -n 12 "$log"
    done
fi

step "All tests passed"
