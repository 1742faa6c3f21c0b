#!/usr/bin/env bash
# The hint at the screen's device pixel ratio: the real demo on Xvfb under QT_SCALE_FACTOR 2 and
# 1.5, next to Qt's own tooltip at the same scale. The hint's frame is one logical pixel wide in
# device pixels, and at 2 its text is drawn at device resolution: few of its non-flat 2x2 blocks
# are one colour, no more than in Qt's tooltip (a 1x picture scaled up has them all one colour).
# With HIDPI_SHOTS set to a folder it saves there each hint beside Qt's tooltip,
# hidpi-<scale>.png.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_lib.sh"

demo=${1:?usage: hidpi_e2e.sh <lumatip-demo> <qt_tooltip> <crispness>}
qt_tooltip=${2:?usage: hidpi_e2e.sh <lumatip-demo> <qt_tooltip> <crispness>}
crispness=${3:?usage: hidpi_e2e.sh <lumatip-demo> <qt_tooltip> <crispness>}
require_tools Xvfb xdotool xwininfo import convert

trackbar1=(74 76) # a control point in logical client pixels, from the form file
frame_rgb="73 102 150"
tooltip_place=(20 20) # logical desktop pixels, away from the centred form
tooltip_text='<b>Hint AlphaValue</b><br>Change hint alpha value from 100 to 255.'
inside=4            # logical pixels between a window's edge and the area measured
most_one_colour=0.6 # the share of one-coloured blocks a sharp hint stays below at 2
qt_margin=0.15      # how far above Qt's own share the hint's may be
shot_margin=6       # device pixels of surroundings kept around each window in a screenshot

work=$(mktemp -d)
[ -z "${keep_work:-}" ] || echo "work folder: $work"
tooltip_pid=""
stop_everything() {
  [ -z "$tooltip_pid" ] || { kill "$tooltip_pid" 2>/dev/null; wait "$tooltip_pid" 2>/dev/null; }
  stop_all
}
trap stop_everything EXIT
start_xvfb

scaled() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }
find_hint() { hint=$(window_named Lumatip); [ -n "$hint" ]; }
find_tooltip() { tooltip=$(xdotool search --onlyvisible --pid "$tooltip_pid" 2>/dev/null | head -n 1); [ -n "$tooltip" ]; }
# The hint's size holds still once its growth is over.
last_size=""
hint_still() {
  read_geometry "$hint" || return 1
  local size="${win_width}x${win_height}"
  [ "$size" = "$last_size" ] && return 0
  last_size=$size
  return 1
}
# The crispness program's "share blocks" for the area inside window geometry $1..$4.
measure() {
  local margin
  margin=$(scaled "$inside")
  "$crispness" "$work/screen.png" $(($1 + margin)) $(($2 + margin)) $(($3 - 2 * margin)) $(($4 - 2 * margin)) ||
    fail "could not measure $work/screen.png at $*"
}
crop() {
  convert "$work/screen.png" -crop "$(($3 + 2 * shot_margin))x$(($4 + 2 * shot_margin))+$(($1 - shot_margin))+$(($2 - shot_margin))" +repage "$5"
}

for scale in 2 1.5; do
  export QT_SCALE_FACTOR=$scale
  start_program "$demo"
  QT_QPA_PLATFORM=xcb "$qt_tooltip" "${tooltip_place[@]}" "$tooltip_text" >"$work/tooltip.log" 2>&1 &
  tooltip_pid=$!
  wait_for_window 'TLumatip Example' "scale $scale: "
  form=$window
  tooltip=""
  wait_for "$start_limit" find_tooltip || fail "scale $scale: Qt's tooltip did not show: $(cat "$work/tooltip.log")"
  read_geometry "$tooltip"
  tooltip_geometry=("$win_left" "$win_top" "$win_width" "$win_height")
  read_geometry "$form"
  cursor_x=$((win_left + $(scaled "${trackbar1[0]}")))
  cursor_y=$((win_top + $(scaled "${trackbar1[1]}")))
  xdotool mousemove $((cursor_x - 6)) "$cursor_y" mousemove "$cursor_x" "$cursor_y"
  hint=""
  wait_for "$react_limit" find_hint || fail "scale $scale: no hint appeared over TrackBar1"
  last_size=""
  wait_for "$react_limit" hint_still || fail "scale $scale: the hint did not come to rest"
  hint_geometry=("$win_left" "$win_top" "$win_width" "$win_height")
  screenshot "$work/screen.png"

  # The frame: one logical pixel, the device pixels [0, round(scale)) from the left edge.
  frame_width=$(awk -v s="$scale" 'BEGIN { printf "%d", s + 0.5 }')
  middle=$((win_top + win_height / 2))
  for x in $(seq "$win_left" $((win_left + frame_width - 1))); do
    colour_near "$(pixel_of "$work/screen.png" "$x" "$middle")" "$frame_rgb" 1 ||
      fail "scale $scale: device column $((x - win_left)) of the frame is $(pixel_of "$work/screen.png" "$x" "$middle")"
  done
  colour_near "$(pixel_of "$work/screen.png" $((win_left + frame_width)) "$middle")" "$frame_rgb" 1 &&
    fail "scale $scale: the frame is wider than $frame_width device pixels"

  read -r hint_share hint_blocks <<<"$(measure "${hint_geometry[@]}")"
  read -r qt_share qt_blocks <<<"$(measure "${tooltip_geometry[@]}")"
  echo "scale $scale: hint ${hint_geometry[2]}x${hint_geometry[3]}, one-coloured blocks $hint_share of $hint_blocks; Qt's tooltip $qt_share of $qt_blocks"
  if [ "$scale" = 2 ]; then
    awk -v h="$hint_share" -v m="$most_one_colour" 'BEGIN { exit !(h < m) }' ||
      fail "the hint at scale 2 is blocky: $hint_share of its non-flat blocks are one colour"
    awk -v h="$hint_share" -v q="$qt_share" -v m="$qt_margin" 'BEGIN { exit !(h <= q + m) }' ||
      fail "the hint at scale 2 ($hint_share) is blockier than Qt's tooltip ($qt_share)"
  fi
  if [ -n "${HIDPI_SHOTS:-}" ]; then
    crop "${hint_geometry[@]}" "$work/hint.png"
    crop "${tooltip_geometry[@]}" "$work/tooltip.png"
    convert "$work/hint.png" "$work/tooltip.png" -background white -gravity north -splice 0x0 \
      +append "$HIDPI_SHOTS/hidpi-$scale.png"
  fi

  kill "$program_pid" "$tooltip_pid" 2>/dev/null
  wait "$program_pid" "$tooltip_pid" 2>/dev/null
  program_pid=""
  tooltip_pid=""
done
echo "PASS"
