#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks the demo there as a desktop finds it: a
# valid desktop entry under share/applications whose program is installed and finds its libraries,
# and the icon it names in the hicolor theme, at each size in its own folder and as a drawing.
set -uo pipefail

usage="usage: install_desktop_entry.sh <cmake> <build dir> <work dir>"
cmake=${1:?$usage}
build=${2:?$usage}
work=${3:?$usage}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in desktop-file-validate identify ldd; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(realpath -m "$work")
prefix="$work/prefix"
rm -rf "$work"
mkdir -p "$work"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

entry="$prefix/share/applications/lumatip-demo.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
problems=$(desktop-file-validate "$entry" 2>&1) || fail "the desktop entry is not valid: $problems"
[ -z "$problems" ] || fail "desktop-file-validate finds fault with the entry: $problems"
key() { sed -n "s/^$1=//p" "$entry"; }

# The program the entry starts, from the prefix's bin folder, with every library it needs found.
program=$(key Exec | cut -d' ' -f1)
for name in "$program" "$(key TryExec)"; do
  [ -n "$name" ] && [ -x "$prefix/bin/$name" ] || fail "the entry's program '$name' is not in $prefix/bin"
done
# Qt on Wayland gives the program's file name as its app id, by which the desktop finds the entry.
[ "$program" = "$(basename "$entry" .desktop)" ] || fail "the entry starts $program but is named $(basename "$entry")"
missing=$(ldd "$prefix/bin/$program" | grep 'not found')
[ -z "$missing" ] || fail "the installed program does not find: $missing"

# A theme looks a name up in each size's apps folder, the drawing under scalable.
icon=$(key Icon)
[[ -n "$icon" && "$icon" != */* ]] || fail "the entry's Icon is '$icon', not a theme name"
theme="$prefix/share/icons/hicolor"
for size in 16 32 48 256; do
  file="$theme/${size}x$size/apps/$icon.png"
  [ -f "$file" ] || fail "no $file"
  actual=$(identify -format '%m %wx%h' "$file")
  [ "$actual" = "PNG ${size}x$size" ] || fail "$file is $actual, not PNG ${size}x$size"
done
drawing="$theme/scalable/apps/$icon.svg"
[ -f "$drawing" ] || fail "no $drawing"
grep -q '<svg' "$drawing" || fail "$drawing is no SVG"

echo "PASS: $entry starts $program and shows $icon, at 16, 32, 48, 256 px and scalable in $theme"
