#!/bin/sh
# The QR Code generator for a Windows cross-build: Debian's own source
# package (qr-code-generator, the source of libqrcodegencpp-dev), its C++ library's
# two files laid out for the build: PREFIX/include/qrcodegen/qrcodegen.hpp
# and PREFIX/src/qrcodegen.cpp. Give the build -DMARLOWEN_QRCODEGEN_DIR=PREFIX.
#   windows-qrcodegen.sh PREFIX CACHE
# CACHE keeps apt's state and the unpacked source between runs.
set -eu
prefix=$1
DEBIAN_SOURCE_CACHE=$2
DEBIAN_SOURCE_WHO=windows-qrcodegen
. "$(dirname "$0")/debian-source.sh"
# The modules of a code follow from its text by the QR standard once every
# choice is fixed, as Marlowen fixes them, so the upstream source serves
# where Debian's changes cannot be had; the Windows tests hold the PDFs the
# cross-built programs write to the Linux programs' proof.
debian_source qr-code-generator qrcodegen upstream-builds-the-same
rm -rf "$prefix"
mkdir -p "$prefix/include/qrcodegen" "$prefix/src"
cp "$src/qrcodegen/cpp/qrcodegen.hpp" "$prefix/include/qrcodegen/"
cp "$src/qrcodegen/cpp/qrcodegen.hpp" "$src/qrcodegen/cpp/qrcodegen.cpp" "$prefix/src/"
# Its licence (MIT) asks that the notice go with every copy: the programs
# are linked with it, so the Windows installer and zip carry it.
sed -n '1,/^ \*\//p' "$src/qrcodegen/cpp/qrcodegen.hpp" | sed -e 's#^/\* *##' -e 's#^ \*/##' \
    -e 's#^ \* \{0,1\}##' >"$prefix/LICENSE.txt"
