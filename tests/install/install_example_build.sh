#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and builds the example and the consumer programs
# (tests/install/consumers) against that prefix alone: headers, libraries and the CMake package
# must be enough for find_package(Lumatip) with Lumatip::Hints (C++17, the Qt face's headers
# alone on the compile line) and Lumatip::Component, and only the public headers may be there.
# Where pkg-config is found, a program is built with lumatip-hints.pc as well.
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

# The layout a program relies on: the Qt face in a folder of its own; the component with the
# class library's services it is written against; none of the application's machinery and none
# of the views kept for the build's tests.
for file in include/LumatipHints/LumatipHints include/LumatipHints/LumatipHints.h \
  include/LumatipHints/lumatiphints_export.h \
  include/lumatip/Lumatip.h include/lumatip/TLumatip.h include/lumatip/TZelvarGradient.h \
  include/lumatip/lumatip_export.h include/lumatip/classlib/classlib_export.h \
  include/lumatip/classlib/graphics/TFont.h include/lumatip/classlib/strings/TCodePage.h \
  include/lumatip/classlib/windows/WindowApi.h include/lumatip/classlib/app/TApplication.h; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
[ "$(ls "$prefix/include/LumatipHints")" = "$(printf '%s\n' LumatipHints LumatipHints.h lumatiphints_export.h)" ] ||
  fail "the Qt face's folder holds more than its headers: $(ls "$prefix/include/LumatipHints")"
for file in include/lumatip/HintLayout.h include/lumatip/TLumatipState.h include/lumatip/LumatipHints.h \
  include/lumatip/DesktopLook.h include/lumatip/classlib/windows/THintWindow.h \
  include/lumatip/classlib/app/THintTracker.h include/lumatip/classlib/forms/TForm.h; do
  [ ! -e "$prefix/$file" ] || fail "$file is an inner header but was installed"
done
config=$(find "$prefix" -name LumatipConfig.cmake -print -quit)
[ -n "$config" ] || fail "LumatipConfig.cmake was not installed"
for library in liblumatiphints liblumatip liblumatip-classlib; do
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
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" \
  >"$work/consumers-configure.log" 2>&1 ||
  fail "configuring the consumers failed: $(cat "$work/consumers-configure.log")"
"$cmake" --build "$consumers_build" >"$work/consumers-build.log" 2>&1 ||
  fail "building the consumers failed: $(cat "$work/consumers-build.log")"
for program in after_xlib after_windows_names own_names hints_cxx17; do
  QT_QPA_PLATFORM=offscreen "$consumers_build/$program" || fail "$program ran and failed"
done

# The Qt face's consumer compiled as C++17 with the Qt face's folder and nothing of the class
# library or the component on its compile lines.
python3 - "$consumers_build/compile_commands.json" "$prefix" <<'PY' || fail "hints_cxx17's compile lines"
import json, sys
commands = [c["command"] for c in json.load(open(sys.argv[1])) if "hints_cxx17.dir" in c["command"]]
prefix = sys.argv[2]
assert commands, "no compile line for hints_cxx17"
for command in commands:
    assert "-std=c++17" in command, command
    assert "-std=c++2" not in command and "-std=gnu++2" not in command, command
    assert "include/LumatipHints" in command, command
    assert prefix + "/include/lumatip" not in command, command
print("%d compile lines of hints_cxx17: C++17, include/LumatipHints alone" % len(commands))
PY

# The same program built with pkg-config alone.
if command -v pkg-config >/dev/null; then
  pc_dir=$(dirname "$(find "$prefix" -name lumatip-hints.pc -print -quit)")
  [ -f "$pc_dir/lumatip-hints.pc" ] || fail "lumatip-hints.pc was not installed"
  static=""
  [ -z "$(find "$prefix" -name 'liblumatiphints.a' -print -quit)" ] || static="--static"
  pc_flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config $static --cflags --libs lumatip-hints) ||
    fail "pkg-config does not know lumatip-hints"
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$consumers_build/CMakeCache.txt")
  # The build's own flags (a sanitizer build's runtime, say), as the CMake consumers got them.
  build_flags=$(sed -n 's/^CMAKE_CXX_FLAGS:[A-Z]*=//p; s/^CMAKE_EXE_LINKER_FLAGS:[A-Z]*=//p' \
    "$consumers_build/CMakeCache.txt")
  # shellcheck disable=SC2086 # the flags are words
  "$cxx" -std=c++17 -fPIC -Wall -Wextra -Werror -DQT_NO_KEYWORDS -DQT_NO_CAST_FROM_ASCII \
    $build_flags "$consumers_source/hints_cxx17.cpp" -o "$work/hints_pkgconfig" $pc_flags \
    -Wl,-rpath,"$(dirname "$(find "$prefix" -name 'liblumatiphints.*' -print -quit)")" \
    >"$work/pkgconfig-build.log" 2>&1 ||
    fail "building with pkg-config failed: $(cat "$work/pkgconfig-build.log")"
  QT_QPA_PLATFORM=offscreen "$work/hints_pkgconfig" || fail "the pkg-config build ran and failed"
fi
echo "PASS: installed into $prefix; the example and both consumers built against it"
