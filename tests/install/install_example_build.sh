#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and builds the example against that prefix alone:
# headers, libraries and the CMake package must be enough for find_package(Lumatip) and
# Lumatip::lumatip.
set -euo pipefail

usage="usage: install_example_build.sh <cmake> <build dir> <example source> <work dir> <generator> [cmake options...]"
cmake=${1:?$usage}
build=${2:?$usage}
example_source=${3:?$usage}
work=${4:?$usage}
generator=${5:?$usage}
shift 5

work=$(realpath -m "$work")
prefix="$work/prefix"
example_build="$work/example"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"

# The layout a program relies on.
for file in include/lumatip/Lumatip.h include/lumatip/TLumatip.h \
  include/lumatip/classlib/app/TApplication.h include/lumatip/classlib/strings/TCodePage.h; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
config=$(find "$prefix" -name LumatipConfig.cmake -print -quit)
[ -n "$config" ] || fail "LumatipConfig.cmake was not installed"
for library in liblumatip libclasslib; do
  [ -n "$(find "$prefix" -name "$library.*" -print -quit)" ] || fail "$library was not installed"
done

# Only the prefix is searched, so the example cannot pick the build tree up by accident.
"$cmake" -S "$example_source" -B "$example_build" -G "$generator" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "$@" \
  >"$work/configure.log" 2>&1 ||
  fail "configuring the example failed: $(cat "$work/configure.log")"
grep -qx "Lumatip_DIR:PATH=$prefix/.*" "$example_build/CMakeCache.txt" ||
  fail "the example found Lumatip elsewhere: $(grep Lumatip_DIR "$example_build/CMakeCache.txt")"

"$cmake" --build "$example_build" >"$work/build.log" 2>&1 ||
  fail "building the example failed: $(cat "$work/build.log")"
[ -x "$example_build/plain-qt-lumatip" ] || fail "the example was not built"
echo "PASS: installed into $prefix, example built against it"
