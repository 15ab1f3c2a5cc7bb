#!/bin/sh
# Installs the Debian 12 packages Marlowen needs. A machine that has them all
# is left untouched (no apt-get run at all).
#
#   scripts/install-deps.sh        what building and running the window needs
#   scripts/install-deps.sh test   that, plus what the tests, benchmarks and
#                                  fuzzers need
#   scripts/install-deps.sh package   that, plus what making and checking the
#                                     Debian package needs
#   scripts/install-deps.sh windows   that, plus the MinGW-w64 cross compiler
#                                     and Wine, for the Windows tests
set -eu

PACKAGES="build-essential cmake pkg-config libwxgtk3.2-dev libgtk-3-dev libchm-dev fp-utils-3.2.2 \
fonts-liberation libfmt-dev libboost-dev libcli11-dev zlib1g-dev libqrcodegencpp-dev \
libpng-dev libturbojpeg0-dev libzxing-dev libfreetype-dev"
if [ "${1:-}" = "test" ] || [ "${1:-}" = "windows" ]; then
    PACKAGES="$PACKAGES libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick \
clang clang-format libclang-rt-14-dev locales-all time poppler-utils qpdf libglib2.0-dev \
desktop-file-utils openbox"
fi
if [ "${1:-}" = "windows" ]; then
    PACKAGES="$PACKAGES g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 wine googletest"
fi
if [ "${1:-}" = "package" ]; then
    # dpkg-shlibdeps (dpkg-dev) and file compute the package's dependencies;
    # lintian and appstreamcli check the package.
    PACKAGES="$PACKAGES dpkg-dev file lintian appstream"
fi

missing=""
for package in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [ "$status" != "install ok installed" ]; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "install-deps: missing packages:$missing (run as root or install sudo)" >&2
    exit 1
fi

echo "install-deps: installing$missing"
$as_root apt-get update
# With the recommended packages: GTK under Xvfb wants its icon theme, image
# loaders and fonts to draw the window the tests measure.
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
