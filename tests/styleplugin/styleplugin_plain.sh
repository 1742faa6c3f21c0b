#!/usr/bin/env bash
# The style plugin in a program of Qt alone, on Qt's offscreen platform:
#   styleplugin_plain.sh PLAIN_PROGRAM PLUGIN_FOLDER
# The program does not link Lumatip; with `-style lumatip` and with QT_STYLE_OVERRIDE=lumatip its
# tooltips on the tool bar, in the item view, on the line edit and in the menu are Lumatip hints,
# Esc hides one and still reaches the line edit, and its widgets paint and name their style as
# the base style does. The settings file is read; a missing, broken or wrong one leaves the
# default look with a message, and the program ends with 0 in every case.
set -euo pipefail
program=$1
plugins=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
config=$work/config
mkdir -p "$config/lumatip"
export QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$plugins XDG_CONFIG_HOME=$config
unset QT_STYLE_OVERRIDE LUMATIP_BASE_STYLE

# Runs the program's probe with the arguments given, its output in $work/out, its stderr in
# $work/err; fails unless it ends with 0.
probe() {
  local code=0
  "$@" >"$work/out" 2>"$work/err" || code=$?
  [ "$code" -eq 0 ] || fail "exit code $code from $*: $(cat "$work/err")"
}

# Fails unless the probe's output has line $1.
expect_line() {
  grep -qxF "$1" "$work/out" || fail "expected \"$1\"; the program said: $(cat "$work/out") $(cat "$work/err")"
}

expect_lumatip_hints() {
  for place in toolbar itemview lineedit menu; do
    expect_line "$place: lumatip=yes qt=no"
  done
  expect_line "esc: before=yes after=no text=typed+more"
}

expect_qt_tooltips() {
  for place in toolbar lineedit menu; do
    expect_line "$place: lumatip=no qt=yes"
  done
}

# Linked against Qt alone.
if ldd "$program" | grep -qi lumatip; then
  fail "the plain program links Lumatip: $(ldd "$program" | grep -i lumatip)"
fi
echo "ldd: the program links Qt alone"

settings() {
  printf '%s\n' "$@" >"$config/lumatip/lumatip.conf"
}
settings "showDelay=150"

# Without the plugin: Qt's own tooltips, which the probe sees.
probe "$program" --probe
expect_qt_tooltips
echo "without the plugin: Qt's tooltips"

probe "$program" -style lumatip --probe
expect_lumatip_hints
if grep -q '^lumatip:' "$work/err"; then
  fail "a good settings file gave messages: $(cat "$work/err")"
fi
echo "-style lumatip: Lumatip hints on tool bar, item view, line edit and menu; Esc"

QT_STYLE_OVERRIDE=lumatip probe "$program" --probe
expect_lumatip_hints
echo "QT_STYLE_OVERRIDE=lumatip: Lumatip hints"

# The base style: the widgets paint as it paints them, and the style answers to its name.
for base in fusion windows; do
  probe "$program" -style "$base" --grab "$work/$base.png"
  LUMATIP_BASE_STYLE=$base probe "$program" -style lumatip --grab "$work/lumatip-$base.png" --probe
  expect_line "style: name=$base objectName=$base"
  cmp -s "$work/$base.png" "$work/lumatip-$base.png" ||
    fail "the window under -style lumatip over $base does not paint as under $base"
done
cmp -s "$work/fusion.png" "$work/windows.png" && fail "fusion and windows paint alike: the comparison shows nothing"
echo "base style: the window paints pixel for pixel as under fusion and under windows, and names it"

# The platform's default style is the base where none is named.
probe "$program" --probe
default_style=$(sed -n 's/^style: name=\([^ ]*\) .*/\1/p' "$work/out")
probe "$program" -style lumatip --probe
expect_line "style: name=$default_style objectName=$default_style"
echo "no base named: the platform's default, $default_style"

# A missing base style names what there is and takes the default.
LUMATIP_BASE_STYLE=nosuchstyle probe "$program" -style lumatip --probe
expect_lumatip_hints
grep -q "nosuchstyle" "$work/err" || fail "no message for a missing base style: $(cat "$work/err")"
echo "missing base style: $(grep nosuchstyle "$work/err")"

# The settings file is read: hints switched off there leave Qt's tooltips.
settings "enabled=false"
probe "$program" -style lumatip --probe
expect_qt_tooltips
echo "settings file read: enabled=false gives Qt's tooltips"

# Bad values and unknown keys: a message each, the rest taken, the default look for them.
settings "showDelay=150" "opacity=7" "textColor=#zzz" "gradient=0 #fff, 9 #000" "colour=red"
probe "$program" -style lumatip --probe
expect_lumatip_hints
for said in "opacity=7" "textColor=#zzz" "gradient=" "colour"; do
  grep -q "^lumatip: .*$said" "$work/err" || fail "no message naming $said: $(cat "$work/err")"
done
echo "bad values: $(grep -c '^lumatip:' "$work/err") messages, hints as usual"

# A position that is no number ended every program started with the plugin.
settings "gradient=nan #ff0000, 1 #00ff00" "showDelay=150"
probe "$program" -style lumatip --probe
expect_lumatip_hints
grep -q "^lumatip: .*gradient=nan" "$work/err" || fail "no message for a NaN stop: $(cat "$work/err")"
echo "NaN gradient stop: $(grep -c '^lumatip:' "$work/err") message, hints as usual"

# A 50 MB value: not read, one line.
{ printf 'textColor='; head -c 50000000 /dev/zero | tr '\0' x; printf '\n'; } \
  >"$config/lumatip/lumatip.conf"
probe "$program" -style lumatip --probe
expect_lumatip_hints
[ "$(grep -c '^lumatip:' "$work/err")" -eq 1 ] || fail "not one line for a large file: $(cat "$work/err")"
grep -q "^lumatip: .*more than the 65536" "$work/err" || fail "no message for a large file: $(cat "$work/err")"
echo "50 MB file: $(cat "$work/err" | grep '^lumatip:')"

# A broken file and a missing one: the desktop's look, a message, no crash.
printf '[broken\n\x00\xff\xfe=\x01\n=\n' >"$config/lumatip/lumatip.conf"
probe "$program" -style lumatip --probe
expect_lumatip_hints
grep -q "^lumatip: .*lumatip.conf" "$work/err" || fail "no message for a broken file: $(cat "$work/err")"
echo "broken file: $(grep '^lumatip:' "$work/err" | head -n 1)"

rm -f "$config/lumatip/lumatip.conf"
probe "$program" -style lumatip --probe
expect_lumatip_hints
grep -q "^lumatip: .*no settings file" "$work/err" || fail "no note for a missing file: $(cat "$work/err")"
echo "missing file: $(grep '^lumatip:' "$work/err")"

# A folder where the file should be.
mkdir -p "$config/lumatip/lumatip.conf"
probe "$program" -style lumatip --probe
expect_lumatip_hints
grep -q "^lumatip: .*cannot be read" "$work/err" || fail "no message for a folder: $(cat "$work/err")"
echo "a folder in the file's place: $(grep '^lumatip:' "$work/err")"
echo "PASS"
