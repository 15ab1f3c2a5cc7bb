#!/bin/sh
# Builds the Debian package build-deb/marlowen_<version>_amd64.deb from a
# release build in build-deb/, runs lintian on it and checks it: its files
# unpacked into an empty folder, then, as root (or through sudo), installed
# with apt, marlowen-cli run from /usr/bin, and removed again together with
# whatever the install brought in, so the machine is left as it was found.
# Works from a fresh Debian 12 clone.
#
#   JOBS=N      build parallelism (default 2)
#   NO_INSTALL=1   skip the install on this machine (the unpacked check stays)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-deb"
"$root/scripts/install-deps.sh" package

# The one version of the project: the Windows installer and zip take it from
# the same line.
version=$(sed -n 's/^project(Marlowen VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
arch=$(dpkg --print-architecture)
deb="$build/marlowen_${version}_${arch}.deb"

# Debian's hardening flags, all of them (stack protector, fortified
# functions, read-only relocations bound at start), without debugging
# information: the package's binaries are stripped as dh_strip strips. The changelog's date and the times of the package's files are
# the last commit's, not the clock's (Marlowen.chm still carries the time
# chmcmd compiled it, so two builds do not give the same bytes).
DEB_CXXFLAGS_MAINT_STRIP=-g
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_CXXFLAGS_MAINT_STRIP DEB_BUILD_MAINT_OPTIONS
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi
# Folders CPack creates in the package take the umask's permissions.
umask 022

launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DMARLOWEN_BUILD_GUI=ON -DMARLOWEN_DEB=ON -DMARLOWEN_BUILD_TESTS=OFF \
    -DMARLOWEN_BUILD_BENCHMARKS=OFF -DMARLOWEN_BUILD_FUZZERS=OFF \
    -DCMAKE_STRIP="$root/packaging/debian/strip.sh" $launcher
# Without tests and benchmarks, everything the build makes goes into the package.
cmake --build "$build" -j "${JOBS:-2}"
rm -f "$build"/marlowen_*.deb
(cd "$build" && cpack -G DEB)
if [ ! -f "$deb" ]; then
    echo "build-deb: cpack wrote no $deb" >&2
    exit 1
fi

echo "build-deb: lintian $deb"
lintian --fail-on error "$deb"

echo "build-deb: checking the package's contents"
dpkg-deb --info "$deb"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM HUP
check_root="$scratch/root"
dpkg-deb -x "$deb" "$check_root"
missing=""
for file in usr/bin/marlowen usr/bin/marlowen-cli usr/share/marlowen/Marlowen.chm \
    usr/share/applications/marlowen.desktop \
    usr/share/icons/hicolor/48x48/apps/marlowen.png \
    usr/share/icons/hicolor/scalable/apps/marlowen.svg \
    usr/share/metainfo/io.github.marlowen.Marlowen.metainfo.xml \
    usr/share/man/man1/marlowen.1.gz usr/share/man/man1/marlowen-cli.1.gz \
    usr/share/doc/marlowen/copyright usr/share/doc/marlowen/changelog.gz; do
    [ -f "$check_root/$file" ] || missing="$missing $file"
done
if [ -n "$missing" ]; then
    echo "build-deb: the package lacks:$missing" >&2
    exit 1
fi
appstreamcli validate-tree --no-net "$check_root"
"$check_root/usr/bin/marlowen-cli" --version

if [ "${NO_INSTALL:-}" = "1" ]; then
    echo "build-deb: made $deb (not installed on this machine: NO_INSTALL=1)"
    exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "build-deb: made $deb (not installed on this machine: run as root or install sudo)"
    exit 0
fi
if dpkg-query -W -f='${Status}' marlowen 2>/dev/null | grep -q 'ok installed'; then
    echo "build-deb: made $deb (not installed: a marlowen package is installed already)"
    exit 0
fi

# Whatever this install adds (the package, and the libraries and font it needs
# where this machine lacks them) is removed again, also when a check fails.
# Only the packages apt names for this install count: a package that another
# process installs meanwhile is not ours to remove.
installed_list() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' |
        sed -n 's/^ii *//p' | sort -u
}
installed_list >"$scratch/before"
env DEBIAN_FRONTEND=noninteractive apt-get install -s -y "$deb" |
    sed -n 's/^Inst \([^ :]*\).*/\1/p' | sort -u >"$scratch/ours"
remove_added() {
    installed_list >"$scratch/after"
    added=$(comm -13 "$scratch/before" "$scratch/after" | comm -12 - "$scratch/ours" | tr '\n' ' ')
    if [ -n "$added" ]; then
        echo "build-deb: removing what the install added: $added"
        # shellcheck disable=SC2086
        $as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $added >/dev/null
    fi
}
trap 'remove_added; rm -rf "$scratch"' EXIT
echo "build-deb: installing $deb on this machine"
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"

for program in /usr/bin/marlowen /usr/bin/marlowen-cli; do
    if ldd "$program" | grep 'not found'; then
        echo "build-deb: $program lacks libraries" >&2
        exit 1
    fi
done
/usr/bin/marlowen-cli --version
work="$scratch/run"
mkdir "$work"
project="$root/examples/sample_project.csv"
/usr/bin/marlowen-cli "$project" -o "$work/lists.rtf"
/usr/bin/marlowen-cli "$project" -o "$work/lists.pdf" --paper a4
/usr/bin/marlowen-cli verify "$work/lists.rtf" --project "$project"
/usr/bin/marlowen-cli verify "$work/lists.pdf" --project "$project"
# The installed program writes what the build tree's writes, byte for byte.
"$build/src/cli/marlowen-cli" "$project" -o "$work/built.rtf"
cmp "$work/lists.rtf" "$work/built.rtf"
echo "build-deb: made $deb ($(stat -c %s "$deb") bytes); installed it, ran marlowen-cli from /usr/bin and removed it again"
