#!/usr/bin/env bash
# The demo natively on Wayland, as a user meets it on a desktop of two monitors: weston with
# two outputs side by side, nested in Xvfb so that xdotool moves a real pointer and types on a
# real keyboard. The demo stands on the right monitor, another program (a copy of the demo, so
# that the shell tells the two apart) on the left one has the focus. The hint shows next to the
# cursor on the right monitor, blended at its alpha, flipped against that monitor's right and
# bottom edges; keys typed while it is up reach the focused program; Qt's wayland plugin prints
# nothing; a click on Exit with a hint up ends the demo cleanly.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../demo/e2e_lib.sh"
source "$here/weston_lib.sh"

demo=${1:?usage: hint_wayland_e2e.sh <path to lumatip-demo>}
require_tools Xvfb xdotool xwininfo import convert weston wayland-info

screen_width=900
screen_height=400
# The right monitor is only a little larger than the form, so that hints near the form's right
# and bottom sides must flip.
left_output=(500 350)
right_output=(340 240)
form_size="321 215"
# Control points in client coordinates, from the form file.
edit1=(92 26)
trackbar1=(74 76)
trackbar4=(74 195)
button1=(240 32)
empty=(160 200) # no control, and the form has no hint
frame_rgb="73 102 150"
alpha=220
cursor_gap=20

work=$(mktemp -d)
stop_everything() {
  [ -z "${other_pid:-}" ] || { kill "$other_pid" 2>/dev/null; wait "$other_pid" 2>/dev/null; }
  local keep_xvfb=$xvfb_pid xvfb_pid=""
  [ -z "${program_pid:-}" ] || { kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; }
  program_pid=""
  stop_weston
  xvfb_pid=$keep_xvfb
  stop_all
}
trap stop_everything EXIT
start_xvfb
# The shell puts the demo (by its app id) on the right monitor, anything else on the left one.
output_extra=("" "app-ids=lumatip-demo")
start_nested_weston "${left_output[0]}x${left_output[1]}" "${right_output[0]}x${right_output[1]}" -- \
  --shell=kiosk-shell.so
right_window_left=${output_left[1]}
right_area="${right_output[0]} ${right_output[1]} $right_window_left 0"
left_area="${left_output[0]} ${left_output[1]} 0 0"

# Client-side decorations would shift the form by a title bar that weston does not draw itself.
export QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1
"$demo" >"$work/program.log" 2>&1 &
program_pid=$!
cp "$demo" "$work/other-program"
"$work/other-program" >"$work/other.log" 2>&1 &
other_pid=$!

# The box "width height left top" of the form in area $1, or nothing. weston 10's kiosk shell
# centres the fixed-size form on black; weston 14's fills the output with the form's window, the
# form's controls at its top-left corner.
form_in() {
  local area=($1) corner
  corner=$(convert "$work/now.png" -crop "1x1+${area[2]}+${area[3]}" -format "%[fx:mean>0]" info: 2>/dev/null)
  if [ "$corner" = 1 ]; then
    echo "$form_size 0 0"
    return
  fi
  convert "$work/now.png" -crop "${area[0]}x${area[1]}+${area[2]}+${area[3]}" +repage -trim \
    -format "%w %h %X %Y" info: 2>/dev/null | sed 's/+//g'
}
forms_shown() {
  screenshot "$work/now.png"
  local right left
  right=$(form_in "$right_area") && left=$(form_in "$left_area") &&
    [ "${right% * *}" = "$form_size" ] && [ "${left% * *}" = "$form_size" ]
}
wait_for "$start_limit" forms_shown || fail "the two forms did not show: $(cat "$work/program.log" "$work/other.log")"
read -r _ _ form_left form_top <<<"$(form_in "$right_area")"
form_left=$((form_left + right_window_left))
read -r _ _ other_left other_top <<<"$(form_in "$left_area")"

# The other program takes the focus, its edit box the keys.
xdotool mousemove $((other_left + edit1[0])) $((other_top + edit1[1])) click 1 key End
# The demo's monitor with no hint and no control under the pointer.
screenshot "$work/reference.png"

# Moves the pointer to the demo's client point ($1, $2) in two steps and waits until the screen
# under it has settled, before any hint: what the hint is compared with.
# With a third argument "enter" the pointer jumps there from outside in one step: the demo gets
# an enter and no move.
rest_at() {
  cursor_x=$((form_left + $1))
  cursor_y=$((form_top + $2))
  if [ "${3:-}" = enter ]; then
    xdotool mousemove "$cursor_x" "$cursor_y"
  else
    xdotool mousemove $((cursor_x - 3)) "$cursor_y" mousemove "$cursor_x" "$cursor_y"
  fi
  screenshot "$work/below.png"
  settled() {
    screenshot "$work/now.png"
    [ -z "$(changed_box "$work/below.png" "$work/now.png" "$right_area")" ] && return 0
    cp "$work/now.png" "$work/below.png"
    return 1
  }
  # Meant to end before the hint's show delay (1 s); where it ends later, the picture below may
  # hold the hint, and show_hint tries again.
  wait_for 20 settled || fail "the screen under the pointer does not settle"
}
# Polls `condition` like wait_for, but counts only the polls after which $hint_box is as it was:
# a hint still growing or moving is the program at work, however slowly a loaded machine runs it,
# and the limit is on polls without progress (with ten times as many polls in all).
wait_for_hint() {
  local limit=$1 idle=0 polls=0 last=""
  shift
  while [ "$idle" -lt "$limit" ] && [ "$polls" -lt $((limit * 10)) ]; do
    "$@" && return 0
    if [ "$hint_box" = "$last" ]; then
      idle=$((idle + 1))
    else
      idle=0
      last=$hint_box
    fi
    polls=$((polls + 1))
    sleep 0.1
  done
  return 1
}
# Polls without progress before a hint is given up: each takes a screenshot, some tenths of a
# second on a loaded machine; the first try of all also waits for the fonts to load.
hint_polls=40
first_hint_polls=150

# True where the picture below shows, at the middle of the left side of $hint_box, what the
# monitor showed before any hint: it was taken before the hint came. On a loaded machine the
# screen may settle only after the show delay, with the hint in the picture.
below_is_clean() {
  local w h l t
  read -r w h l t <<<"$hint_box"
  [ "$(pixel_of "$work/below.png" "$l" $((t + h / 2)))" = "$(pixel_of "$work/reference.png" "$l" $((t + h / 2)))" ]
}
# True where the picture below differs from the monitor before any hint by more than a control
# lit under the pointer: by a box of hint height and more.
below_caught_something() {
  local box
  box=($(changed_box "$work/reference.png" "$work/below.png" "$right_area"))
  [ ${#box[@]} -eq 4 ] && [ "${box[1]}" -ge "$lit_control_height" ]
}
# The tallest control of the demo lit under the pointer, in pixels: the buttons.
lit_control_height=30
# Rests the pointer where the demo's form has no hint, so that the demo lets the last control's
# hint go (and shows it again when the pointer comes back), and waits until no hint is left.
leave_hint() {
  xdotool mousemove $((form_left + empty[0])) $((form_top + empty[1]))
  only_pointer() {
    screenshot "$work/now.png"
    local box
    box=($(changed_box "$work/reference.png" "$work/now.png" "$right_area"))
    [ ${#box[@]} -eq 0 ] || [ "${box[1]}" -lt "$lit_control_height" ]
  }
  wait_for "$react_limit" only_pointer || fail "a hint stays where the form has none"
}
# True where $hint_box is no hint: nothing, or the pointer drawn at its new place.
no_hint_seen() {
  local box=($hint_box)
  [ ${#box[@]} -ne 4 ] || [ "${box[1]}" -lt "$lit_control_height" ]
}
# Rests the pointer at the demo's client point ($1, $2) as rest_at does ($3: "enter" or "") and
# waits for its hint with "${@:4}" and the polls to wait, which sets await_error where it fails. Tries again where the
# picture below caught the hint, or where no hint came (on a loaded machine the nested compositor
# may pass a move on late); fails at once on a hint in the wrong place.
show_hint() {
  local try
  for try in 1 2 3; do
    polls=$hint_polls
    [ -n "${fonts_loaded:-}" ] || polls=$first_hint_polls
    fonts_loaded=1
    rest_at "$1" "$2" "$3"
    await_error=""
    if "${@:4}" "$polls"; then
      below_is_clean && return 0
      echo "the screen settled only with the hint up; again"
    elif below_caught_something; then
      echo "the screen settled only with the hint up; again"
    elif no_hint_seen; then
      echo "no hint came: $await_error; again"
    else
      fail "$await_error"
    fi
    leave_hint
  done
  fail "no hint after three tries${await_error:+; $await_error}"
}

# Waits until the hint stands at rest with its top-left corner at ($1, $2) ($3 names the place),
# polling $4 times without progress ($hint_polls by default): sets hint_box.
await_hint_at() {
  hint_box=""
  local want="$1 $2"
  at_rest() {
    screenshot "$work/hint.png"
    hint_box=$(changed_box "$work/below.png" "$work/hint.png" "$right_area")
    [ -n "$hint_box" ] && [ "$(cut -d' ' -f3,4 <<<"$hint_box")" = "$want" ]
  }
  wait_for_hint "${4:-$hint_polls}" at_rest ||
    { await_error="no hint at rest at $1,$2 ($3); changed: ${hint_box:-nothing}"; return 1; }
  read -r hint_width hint_height hint_left hint_top <<<"$hint_box"
  [ "$hint_width" -ge 60 ] && [ "$hint_height" -ge 18 ] || fail "implausible hint $hint_box ($3)"
  [ $((hint_left + hint_width)) -le $((right_window_left + right_output[0])) ] &&
    [ $((hint_top + hint_height)) -le "${right_output[1]}" ] || fail "the hint $hint_box leaves the right monitor ($3)"
}

# 1. Next to the cursor on the right monitor.
await_below_cursor() { await_hint_at "$cursor_x" $((cursor_y + cursor_gap)) "$@"; }
show_hint "${trackbar1[@]}" "" await_below_cursor "over TrackBar1"

# 2. Blended with what lies below at the alpha value: the frame's left column, half way down.
probe_y=$((hint_top + hint_height / 2))
read -r br bg bb <<<"$(pixel_of "$work/below.png" "$hint_left" "$probe_y")"
read -r fr fg fb <<<"$frame_rgb"
expected="$(((fr * alpha + br * (255 - alpha)) / 255)) $(((fg * alpha + bg * (255 - alpha)) / 255)) $(((fb * alpha + bb * (255 - alpha)) / 255))"
got=$(pixel_of "$work/hint.png" "$hint_left" "$probe_y")
colour_near "$got" "$expected" 4 || fail "frame pixel $got over $br $bg $bb, expected $expected"
echo "translucent: frame $frame_rgb over $br $bg $bb shows as $got (expected $expected)"

# 3. Keys typed while the hint is up reach the focused program's edit box; the demo's stays.
# The text's right end inside an edit box (client point ($2, $3) of a form) on screenshot $1:
# where its darkest pixels end; the caret's blinking moves it by a pixel or two, a letter by more.
ink_right() {
  convert "$1" -crop "110x15+$(($2 + 35))+$(($3 + 19))" +repage -colorspace gray -threshold 50% \
    -negate -format "%[fx:page.x+w]" -trim info: 2>/dev/null
}
demo_edit="140 24 $((form_left + 32)) $((form_top + 16))"
text_end=$(ink_right "$work/hint.png" "$other_left" "$other_top")
xdotool type --delay 20 "xy"
typed() {
  screenshot "$work/typed.png"
  [ "$(ink_right "$work/typed.png" "$other_left" "$other_top")" -ge $((text_end + 8)) ]
}
wait_for "$react_limit" typed || fail "keys typed while the hint was up did not reach the focused program (text ends at $(ink_right "$work/typed.png" "$other_left" "$other_top"), was $text_end)"
[ -z "$(changed_box "$work/hint.png" "$work/typed.png" "$demo_edit")" ] || fail "the keys went to the demo"
[ "$(changed_box "$work/below.png" "$work/typed.png" "$right_area")" = "$hint_box" ] ||
  fail "the hint did not stay up while keys were typed"

# 4. Flipped against the right monitor's edges: over Exit it ends at the right edge, over the
# last track bar it stands above the cursor.
right_edge=$((right_window_left + right_output[0]))
await_hint_above() {
  above() {
    screenshot "$work/hint.png"
    hint_box=$(changed_box "$work/below.png" "$work/hint.png" "$right_area")
    read -r w h l t <<<"$hint_box"
    [ -n "$hint_box" ] && [ "$l" = "$cursor_x" ] && [ $((t + h)) = "$cursor_y" ]
  }
  wait_for_hint "$1" above ||
    { await_error="no hint above the cursor at $cursor_x,$cursor_y over TrackBar4; changed: ${hint_box:-nothing}"; return 1; }
}
show_hint "${trackbar4[@]}" "" await_hint_above

# 5. A pointer that comes from another program and rests without moving gets its hint next to
# it too, not where the demo last saw a move.
xdotool mousemove 10 10
show_hint "${trackbar1[@]}" enter await_below_cursor "over TrackBar1, entered without a move"

flipped_left() {
  screenshot "$work/hint.png"
  hint_box=$(changed_box "$work/below.png" "$work/hint.png" "$right_area")
  read -r w h l t <<<"$hint_box"
  [ -n "$hint_box" ] && [ $((l + w)) = "$right_edge" ] && [ "$t" = $((cursor_y + cursor_gap)) ] && [ "$l" -lt "$cursor_x" ]
}
await_flipped_left() {
  wait_for_hint "$1" flipped_left ||
    { await_error="no hint against the right edge $right_edge over Exit; changed: ${hint_box:-nothing}"; return 1; }
}
show_hint "${button1[@]}" "" await_flipped_left

# 6. Nothing from Qt's wayland plugin, in either program.
for log in "$work/program.log" "$work/other.log"; do
  [ -z "$(platform_warnings "$log")" ] || fail "the platform warned: $(platform_warnings "$log")"
done

# 7. Exit with the hint up ends the demo with 0.
xdotool click 1
expect_clean_exit "a click on Exit"
echo "PASS: hints next to the cursor (after a move or an enter) and flipped on the right monitor, blended at $alpha, focus kept, no warnings"
