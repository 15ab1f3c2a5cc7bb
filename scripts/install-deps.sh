#!/bin/sh
# Installs the Debian 12 packages Marlowen needs to build, test and fuzz.
# A machine that has them all is left untouched (no apt-get run at all).
set -eu

PACKAGES="build-essential cmake libgtest-dev libbenchmark-dev libwxgtk3.2-dev \
xvfb xauth libchm-dev imagemagick fp-utils-3.2.2 clang libclang-rt-14-dev"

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
