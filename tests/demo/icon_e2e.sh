#!/usr/bin/env bash
# Starts the demo on a private Xvfb display and checks what a desktop on X11 takes from its window:
# the icon in _NET_WM_ICON is the program's 32 x 32 image pixel for pixel, and the window's WM_CLASS
# is the one the desktop entry names, so that the desktop ties the window to the entry and its icon.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_lib.sh"

usage="usage: icon_e2e.sh <path to lumatip-demo> <its 32 x 32 icon image> <its desktop entry>"
demo=${1:?$usage}
icon=${2:?$usage}
entry=${3:?$usage}
require_tools Xvfb xdotool xprop convert od

caption='TLumatip Example'
icon_size=32

work=$(mktemp -d)
trap stop_all EXIT
start_xvfb
start_program "$demo"
wait_for_window "$caption"
form=$window

# _NET_WM_ICON holds images one after the other: width, height, then the pixels as ARGB numbers.
property=$(xprop -id "$form" -notype -f _NET_WM_ICON 32c _NET_WM_ICON)
read -ra values <<<"$(sed -n 's/^_NET_WM_ICON = //p' <<<"$property" | tr -d ',')"
[ ${#values[@]} -gt 0 ] || fail "the window has no icon: $property"
shown=()
sizes=""
for ((i = 0; i + 1 < ${#values[@]}; i += 2 + values[i] * values[i + 1])); do
  sizes+=" ${values[i]}x${values[i + 1]}"
  if [ "${values[i]}" -eq "$icon_size" ] && [ "${values[i + 1]}" -eq "$icon_size" ]; then
    shown=("${values[@]:i+2:icon_size*icon_size}")
  fi
done
[ ${#shown[@]} -eq $((icon_size * icon_size)) ] || fail "no ${icon_size}x$icon_size image in the window's icon (sizes:$sizes)"

# The program's image as red, green, blue, alpha bytes; a transparent pixel's colour is no matter.
read -ra expected <<<"$(convert "$icon" -depth 8 rgba:- | od -An -v -tu1 | tr -s ' \n' '  ')"
[ ${#expected[@]} -eq $((icon_size * icon_size * 4)) ] || fail "cannot read $icon"
differing=0
first=""
for ((p = 0; p < icon_size * icon_size; p++)); do
  argb=${shown[p]}
  r=${expected[4 * p]} g=${expected[4 * p + 1]} b=${expected[4 * p + 2]} a=${expected[4 * p + 3]}
  want=$(((a << 24) | (r << 16) | (g << 8) | b))
  [ "$a" -eq 0 ] && { argb=$((argb >> 24)); want=0; }
  if [ "$argb" -ne "$want" ]; then
    differing=$((differing + 1))
    [ -n "$first" ] || first=$(printf 'first at %d,%d: %08x, not %08x' $((p % icon_size)) $((p / icon_size)) "${shown[p]}" "$want")
  fi
done
[ "$differing" -eq 0 ] || fail "$differing pixels of the window's icon differ from $icon; $first"

# StartupWMClass names the window's instance or class part of WM_CLASS.
wm_class=$(xprop -id "$form" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$startup_class" ] || fail "$entry names no StartupWMClass"
grep -q "\"$startup_class\"" <<<"$wm_class" || fail "the entry's StartupWMClass $startup_class is not in $wm_class"

echo "PASS: the window's icon is $icon (sizes:$sizes), $wm_class as the desktop entry says"
