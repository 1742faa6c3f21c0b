#!/usr/bin/env bash
# Installs the plugins for Qt's own prefix (with DESTDIR) in each way a user gets there, and checks
# that every plugin lands in Qt's plugin folder, where a Qt program looks without QT_PLUGIN_PATH:
#   1. a build configured for Qt's prefix;
#   2. a build configured for another prefix, installed with `cmake --install --prefix <Qt's>`;
#   3. the same build reconfigured for Qt's prefix;
# and that the other prefix itself gets them under <prefix>/<libdir>/qt6/plugins.
# The builds are of the libraries and the plugins alone.
set -euo pipefail

usage="usage: install_plugin_dir.sh <cmake> <source dir> <work dir> <generator> <Qt prefix> <Qt plugin dir> <plugin kinds...> -- [cmake options...]"
cmake=${1:?$usage}
source=${2:?$usage}
work=${3:?$usage}
generator=${4:?$usage}
qt_prefix=${5:?$usage}
qt_plugins=${6:?$usage}
shift 6
kinds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  [ -z "$1" ] || kinds+=("$1")
  shift
done
[ $# -gt 0 ] && shift

work=$(realpath -m "$work")
elsewhere="$work/elsewhere-prefix"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

configure() { # <build dir> <prefix> [cmake options...]
  local dir=$1 prefix=$2
  shift 2
  "$cmake" -S "$source" -B "$dir" -G "$generator" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DLUMATIP_BUILD_DEMO=OFF -DBUILD_TESTING=OFF "$@" >"$dir.configure.log" 2>&1 ||
    fail "configuring $dir for $prefix failed: $(tail -20 "$dir.configure.log")"
}
build() { # <build dir>
  "$cmake" --build "$1" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-2}" >"$1.build.log" 2>&1 || fail "building $1 failed: $(tail -30 "$1.build.log")"
}
# Every plugin file the install wrote lies in <root>/<kind>/, and each kind has one.
check_plugins() { # <what> <destdir> <root>
  local what=$1 destdir=$2 root=$3 kind found stray
  for kind in "${kinds[@]}"; do
    found=$(find "$destdir$root/$kind" -maxdepth 1 -name 'liblumatip*.so' 2>/dev/null | head -1)
    [ -n "$found" ] || fail "$what: no plugin in $root/$kind; installed: $(cd "$destdir" && find . -name 'liblumatip*.so' -path '*plugins*')"
  done
  stray=$(find "$destdir" -path '*plugins*' -name '*.so' | grep -v "^$destdir$root/" || true)
  [ -z "$stray" ] || fail "$what: plugins outside $root: $stray"
  echo "$what: $(cd "$destdir$root" && find . -name '*.so' | sort | tr '\n' ' ')in $root"
}

rm -rf "$work"
mkdir -p "$work"
options=("$@")

# 1. Configured for Qt's prefix from the start.
configure "$work/for-qt" "$qt_prefix" "${options[@]}"
build "$work/for-qt"
DESTDIR="$work/root1" "$cmake" --install "$work/for-qt" >"$work/install1.log" ||
  fail "install 1 failed: $(cat "$work/install1.log")"
check_plugins "configured for $qt_prefix" "$work/root1" "$qt_plugins"

# 2. Configured elsewhere, installed for Qt's prefix; and installed where it was configured.
configure "$work/moved" "$elsewhere" "${options[@]}"
build "$work/moved"
DESTDIR="$work/root2" "$cmake" --install "$work/moved" --prefix "$qt_prefix" >"$work/install2.log" ||
  fail "install 2 failed: $(cat "$work/install2.log")"
check_plugins "configured for $elsewhere, installed with --prefix $qt_prefix" "$work/root2" "$qt_plugins"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$work/moved/CMakeCache.txt")
DESTDIR="$work/root-elsewhere" "$cmake" --install "$work/moved" >"$work/install-elsewhere.log" ||
  fail "install elsewhere failed: $(cat "$work/install-elsewhere.log")"
check_plugins "configured and installed for $elsewhere" "$work/root-elsewhere" "$elsewhere/$libdir/qt6/plugins"

# 3. The same build reconfigured for Qt's prefix.
configure "$work/moved" "$qt_prefix" "${options[@]}"
build "$work/moved"
DESTDIR="$work/root3" "$cmake" --install "$work/moved" >"$work/install3.log" ||
  fail "install 3 failed: $(cat "$work/install3.log")"
check_plugins "reconfigured for $qt_prefix" "$work/root3" "$qt_plugins"
echo "PASS: plugins in $qt_plugins three ways, and under the prefix elsewhere"
