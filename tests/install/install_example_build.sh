#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and builds the example and the two consumer
# programs (tests/install/consumers) against that prefix alone: headers, libraries and the CMake
# package must be enough for find_package(Lumatip) and Lumatip::lumatip, and only the public
# headers may be there.
set -euo pipefail

usage="usage: install_example_build.sh <cmake> <build dir> <example source> <consumers source> <work dir> <generator> [cmake options...]"
cmake=${1:?$usage}
build=${2:?$usage}
example_source=${3:?$usage}
consumers_source=${4:?$usage}
work=${5:?$usage}
generator=${6:?$usage}
shift 6

work=$(realpath -m "$work")
prefix="$work/prefix"
example_build="$work/example"
consumers_build="$work/consumers"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"

# The layout a program relies on, the class library's services a component is written against,
# and none of the application's machinery.
for file in include/lumatip/Lumatip.h include/lumatip/TLumatip.h include/lumatip/TZelvarGradient.h \
  include/lumatip/LumatipHints include/lumatip/LumatipHints.h include/lumatip/lumatip_export.h include/lumatip/classlib/classlib_export.h \
  include/lumatip/classlib/graphics/TFont.h include/lumatip/classlib/strings/TCodePage.h \
  include/lumatip/classlib/windows/WindowApi.h include/lumatip/classlib/app/TApplication.h; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
for file in include/lumatip/HintLayout.h include/lumatip/classlib/windows/THintWindow.h \
  include/lumatip/classlib/app/THintTracker.h include/lumatip/classlib/forms/TForm.h; do
  [ ! -e "$prefix/$file" ] || fail "$file is an inner header but was installed"
done
config=$(find "$prefix" -name LumatipConfig.cmake -print -quit)
[ -n "$config" ] || fail "LumatipConfig.cmake was not installed"
for library in liblumatip libclasslib; do
  [ -n "$(find "$prefix" -name "$library.*" -print -quit)" ] || fail "$library was not installed"
done
# The plugins, in Qt plugin folders under the prefix and nowhere else.
[ -n "$(find "$prefix" -path '*/qt6/plugins/styles/liblumatipstyle.so' -print -quit)" ] ||
  fail "the style plugin was not installed under the prefix: $(grep -i lumatipstyle "$work/install.log")"
[ -n "$(find "$prefix" -path '*/qt6/plugins/generic/liblumatipgeneric.so' -print -quit)" ] ||
  fail "the generic plugin was not installed under the prefix: $(grep -i lumatipgeneric "$work/install.log")"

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

"$cmake" -S "$consumers_source" -B "$consumers_build" -G "$generator" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "$@" \
  >"$work/consumers-configure.log" 2>&1 ||
  fail "configuring the consumers failed: $(cat "$work/consumers-configure.log")"
"$cmake" --build "$consumers_build" >"$work/consumers-build.log" 2>&1 ||
  fail "building the consumers failed: $(cat "$work/consumers-build.log")"
for program in after_xlib after_windows_names own_names; do
  QT_QPA_PLATFORM=offscreen "$consumers_build/$program" || fail "$program ran and failed"
done
echo "PASS: installed into $prefix; the example and both consumers built against it"
