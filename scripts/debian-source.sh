#!/bin/sh
# Debian's source packages, fetched through a private apt configuration that
# holds only a deb-src line for the archive the system already uses, so the
# system's own sources stay as they are. Sourced by the Windows scripts:
#
#   DEBIAN_SOURCE_CACHE=DIR   where apt's state and the unpacked sources go
#   DEBIAN_SOURCE_WHO=NAME    the script that messages name
#   debian_source PACKAGE FOLDER [upstream-builds-the-same]
#       unpacks PACKAGE into DIR/src/FOLDER, once; with the third word, its
#       upstream tarball alone serves when Debian's changes cannot be fetched
#       (some archives no longer serve them), as it always does for an
#       old-style (1.0) source package

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
apt_dir="$DEBIAN_SOURCE_CACHE/apt"
src="$DEBIAN_SOURCE_CACHE/src"
who=${DEBIAN_SOURCE_WHO:-debian-source}
sources_listed=""

# The first archive that the system's apt configuration names for the
# release itself (not its security or updates suites): "deb" lines of
# sources.list and sources.list.d/*.list, and the URIs of sources.list.d/*.sources
# (deb822) whose Suites hold the release.
system_archive() {
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$list" |
            awk -v suite="$codename" '$1 == "deb" && $3 == suite { print $2; exit }'
    done
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] || continue
        # A comment line is no stanza's end.
        sed -e '/^[[:space:]]*#/d' -e 's/#.*//' "$list" | awk -v suite="$codename" '
            function flush() {
                if (enabled && types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && uris != "") {
                    split(uris, all, " "); print all[1]; found = 1
                }
                types = ""; suites = ""; uris = ""; enabled = 1
            }
            BEGIN { enabled = 1 }
            /^[ \t]*$/ { flush(); if (found) exit; next }
            {
                field = tolower($1); $1 = ""; sub(/^ +/, "")
                if (field == "types:") types = $0
                else if (field == "suites:") suites = $0
                else if (field == "uris:") uris = $0
                else if (field == "enabled:") enabled = (tolower($0) != "no")
            }
            END { if (!found) flush() }'
    done
}

private_apt() {
    apt-get -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o "Dir::State=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" \
        -o Dir::State::status=/var/lib/dpkg/status "$@"
}

# Unpacks Debian's source package $1 into $src/$2, once.
debian_source() {
    [ -f "$src/$2/.unpacked" ] && return 0
    if [ -z "$sources_listed" ]; then
        if [ -z "$codename" ]; then
            echo "$who: /etc/os-release names no release (VERSION_CODENAME)" >&2
            exit 1
        fi
        archive=$(system_archive | head -n 1)
        if [ -z "$archive" ]; then
            echo "$who: the apt configuration names no archive for $codename" \
                "(no \"deb URI $codename ...\" line in /etc/apt/sources.list or" \
                "/etc/apt/sources.list.d/*.list, and no \"URIs:\" entry whose Suites hold" \
                "$codename in /etc/apt/sources.list.d/*.sources); add one and run again" >&2
            exit 1
        fi
        echo "source packages from $archive ($codename)"
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$src"
        echo "deb-src $archive $codename main" >"$apt_dir/sources.list"
        private_apt update
        sources_listed=yes
    fi
    download="$src/download-$1"
    rm -rf "$download" "$src/$2"
    mkdir -p "$download"
    if (cd "$download" && private_apt source --download-only "$1"); then
        (cd "$download" && dpkg-source -x ./*.dsc "$src/$2")
    else
        # Some archives no longer serve a source package's Debian changes;
        # its upstream tarball, checked by apt against the archive's index,
        # builds the same library where the caller says so, and always for
        # an old-style (1.0) source package.
        set -- "$1" "$2" "$(find "$download" -name '*.orig.tar.*' ! -name '*.asc' | head -n 1)" \
            "${3:-}"
        if [ -z "$3" ] || { [ "$4" != upstream-builds-the-same ] &&
            ! grep -q '^Format: 1\.0' "$download"/*.dsc; }; then
            echo "$who: could not fetch the source package $1" >&2
            exit 1
        fi
        echo "$who: $1: Debian's changes could not be fetched; using its upstream tarball"
        mkdir -p "$src/$2"
        tar -xf "$3" -C "$src/$2" --strip-components=1
    fi
    # Debian's patches may touch configure.ac or Makefile.am: with one time
    # for every file, make never finds the generated files that come with
    # the sources out of date, and never asks for the autotools.
    unpacked=$(date +%s)
    find "$src/$2" -exec touch -h -d "@$unpacked" {} +
    rm -rf "$download"
    touch "$src/$2/.unpacked"
}

