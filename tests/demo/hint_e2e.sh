#!/usr/bin/env bash
# The hint as a user meets it in the real demo on a private Xvfb display: it opens after the show
# delay 20 pixels below the resting cursor, is a "Lumatip" window of class "LumatipClass" with the
# gradient, frame and bold header, leaves the focus where it was, gives way to the next control's
# hint, lets a click through to the control beneath, collapses and expands in smart mode, blends
# with what lies below under a compositor, and goes with the program when Exit is clicked.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_lib.sh"

demo=${1:?usage: hint_e2e.sh <path to lumatip-demo>}
require_tools Xvfb xdotool xwininfo xprop import convert

# Control points in client coordinates, from the form file.
trackbar1=(74 76)
edit1=(92 26)
radio1=(200 80)
checkbox1_label=(240 120) # under the radio button's hint
button1=(240 32)
empty=(160 200)           # no control, and the form has no hint
frame_rgb="73 102 150"
gradient_top_rgb="239 245 250"
show_delay_ms=1000
alpha=220

work=$(mktemp -d)
trap stop_all EXIT
start_xvfb
start_program "$demo"
wait_for_window 'TLumatip Example'
form=$window
read_geometry "$form"
form_left=$win_left
form_top=$win_top
focus_before=$(xdotool getwindowfocus)

# Moves the mouse to client point ($1, $2) in two steps, so the move is seen as a move.
rest_at() {
  cursor_x=$((form_left + $1))
  cursor_y=$((form_top + $2))
  xdotool mousemove $((cursor_x - 3)) "$cursor_y" mousemove "$cursor_x" "$cursor_y"
}
hint=""
find_hint() { hint=$(window_named Lumatip); [ -n "$hint" ]; }
no_hint() { [ -z "$(window_named Lumatip)" ]; }
# Waits until the hint stands at rest below the cursor: the growth is over.
hint_at_rest() {
  read_geometry "$hint" && [ "$win_left" = "$cursor_x" ] && [ "$win_top" = $((cursor_y + 20)) ]
}
await_hint() {
  wait_for "$react_limit" find_hint || fail "no hint appeared $1"
  wait_for "$react_limit" hint_at_rest || fail "the hint $1 is at $win_left,$win_top, not below the cursor at $cursor_x,$cursor_y"
}

# 1. The hint over TrackBar1, after the show delay.
start_ms=$(date +%s%3N)
rest_at "${trackbar1[@]}"
await_hint "over TrackBar1"
waited=$(($(date +%s%3N) - start_ms))
[ "$waited" -ge $((show_delay_ms - 100)) ] || fail "the hint came after $waited ms, before the show delay"
xprop -id "$hint" WM_CLASS | grep -q '"LumatipClass"' || fail "class: $(xprop -id "$hint" WM_CLASS)"
[ "$(xdotool getwindowname "$hint")" = Lumatip ] || fail "title: $(xdotool getwindowname "$hint")"
hint_width=$win_width
hint_height=$win_height
[ "$hint_width" -ge 150 ] && [ "$hint_width" -le 500 ] && [ "$hint_height" -ge 30 ] && [ "$hint_height" -le 90 ] ||
  fail "implausible hint size ${hint_width}x${hint_height}"

# 2. Its picture: the frame, the gradient's first stop at the top, the dark bold header.
screenshot "$work/hint.png"
colour_near "$(pixel_of "$work/hint.png" "$cursor_x" $((cursor_y + 20 + hint_height / 2)))" "$frame_rgb" 1 ||
  fail "left frame column is $(pixel_of "$work/hint.png" "$cursor_x" $((cursor_y + 20 + hint_height / 2)))"
colour_near "$(pixel_of "$work/hint.png" $((cursor_x + hint_width / 2)) $((cursor_y + 22)))" "$gradient_top_rgb" 8 ||
  fail "gradient top is $(pixel_of "$work/hint.png" $((cursor_x + hint_width / 2)) $((cursor_y + 22)))"
# The crop is one grey channel, read as "minima": ImageMagick 7 takes no ".intensity" there.
darkest=$(convert "$work/hint.png" -crop "100x12+$((cursor_x + 4))+$((cursor_y + 25))" -colorspace gray \
  -format "%[fx:int(255*minima)]" info:)
[ "$darkest" -lt 120 ] || fail "no header text in the hint (darkest grey $darkest)"

# 3. The form keeps the focus.
[ "$(xdotool getwindowfocus)" = "$focus_before" ] || fail "the hint took the focus"

# 4. Another control's hint replaces it.
first_hint=$hint
rest_at "${edit1[@]}"
gone() { ! xwininfo -id "$first_hint" >/dev/null 2>&1 || no_hint; }
wait_within "$gone_limit" gone || fail "the TrackBar1 hint stayed when the mouse reached Edit1"
await_hint "over Edit1"
[ "$win_width" != "$hint_width" ] || fail "the Edit1 hint has the TrackBar1 hint's width"

# 5. Under a compositor the hint is blended with what lies below at the alpha value.
if command -v picom >/dev/null; then
  probe_x=$((form_left + trackbar1[0] + 40))
  probe_y=$((form_top + trackbar1[1] + 20 + 25))
  rest_at "${empty[@]}"
  wait_within "$gone_limit" no_hint || fail "the hint stayed over a place without a hint"
  screenshot "$work/below.png"
  rest_at "${trackbar1[@]}"
  await_hint "over TrackBar1 again"
  screenshot "$work/opaque.png"
  rest_at "${empty[@]}"
  wait_within "$gone_limit" no_hint || fail "the hint stayed over a place without a hint"
  picom --backend xrender --config /dev/null >"$work/picom.log" 2>&1 &
  picom_pid=$!
  sleep 1
  rest_at "${trackbar1[@]}"
  await_hint "over TrackBar1 under the compositor"
  sleep 0.5
  screenshot "$work/blended.png"
  kill "$picom_pid"; wait "$picom_pid" 2>/dev/null; picom_pid=""
  read -r br bg bb <<<"$(pixel_of "$work/below.png" "$probe_x" "$probe_y")"
  read -r sr sg sb <<<"$(pixel_of "$work/opaque.png" "$probe_x" "$probe_y")"
  expected="$(((sr * alpha + br * (255 - alpha)) / 255)) $(((sg * alpha + bg * (255 - alpha)) / 255)) $(((sb * alpha + bb * (255 - alpha)) / 255))"
  got=$(pixel_of "$work/blended.png" "$probe_x" "$probe_y")
  [ "$sr $sg $sb" != "$br $bg $bb" ] || fail "the probe point is not on the hint"
  colour_near "$got" "$expected" 4 || fail "blended pixel $got, expected $expected (hint $sr $sg $sb over $br $bg $bb)"
  echo "compositor: hint $sr $sg $sb over $br $bg $bb shows as $got (expected $expected)"
else
  echo "SKIP part: picom is not installed, translucency not checked"
fi

# 6. A click on a point under the hint reaches the check box beneath: smart mode goes on.
rest_at "${radio1[@]}"
await_hint "over RadioButton1"
xdotool mousemove $((form_left + checkbox1_label[0])) $((form_top + checkbox1_label[1])) click 1

# 7. In smart mode the next hint first shows its header only, then grows to the full text.
rest_at "${edit1[@]}"
await_hint "over Edit1 in smart mode"
collapsed_height=$win_height
grown() { read_geometry "$hint" && [ "$win_height" -gt "$collapsed_height" ]; }
wait_for "$react_limit" grown || fail "the smart hint did not expand (height stays $collapsed_height)"
[ "$win_left" = "$cursor_x" ] || fail "the expanded hint left the cursor's column"

# 8. Exit with a hint on screen ends the program with 0 and leaves no hint window.
rest_at "${button1[@]}"
await_hint "over Button1"
xdotool click 1
expect_clean_exit "a click on Exit"
no_hint || fail "a hint window outlived the program"
echo "PASS: hint ${hint_width}x${hint_height} after ${waited} ms, picture, focus, replacement, click-through, smart, exit"
