#!/bin/sh
# {fmt} for a Windows cross-build, used header-only: Debian's headers
# (libfmt-dev) copied into a folder of their own, since the build machine's
# /usr/include must stay out of a Windows compile, with a CMake package file
# that names them. Give the build -Dfmt_DIR=PREFIX/cmake.
#   windows-fmt.sh PREFIX
set -eu
fmt_prefix=$1
rm -rf "$fmt_prefix"
mkdir -p "$fmt_prefix/include" "$fmt_prefix/cmake"
cp -r /usr/include/fmt "$fmt_prefix/include/"
cat >"$fmt_prefix/cmake/fmt-config.cmake" <<FMT
if(NOT TARGET fmt::fmt-header-only)
    add_library(fmt::fmt-header-only INTERFACE IMPORTED)
    set_target_properties(fmt::fmt-header-only PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "$fmt_prefix/include"
        INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
endif()
FMT
