#!/usr/bin/env bash
# Starts the demo on a private Xvfb display and checks it as a user sees it: the form's caption,
# its client size and its place in the middle of the screen, a hint over the alpha track bar, and
# that the Exit button ends the program with exit code 0.
set -uo pipefail

demo=${1:?usage: demo_e2e.sh <path to lumatip-demo>}

screen_width=1280
screen_height=1024
client_width=321
client_height=215
caption='TLumatip Example'
# Control centres in client coordinates, from the form file.
trackbar1_x=$((6 + 137 / 2))
trackbar1_y=$((66 + 20 / 2))
exit_x=$((176 + 129 / 2))
exit_y=$((8 + 49 / 2))
# Bounded waits, in tenths of a second.
start_wait=150
hint_wait=60
exit_wait=100

for tool in Xvfb xdotool xwininfo xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
  for pid in "$demo_pid" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Poll `condition` every tenth of a second, at most `limit` times.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq "$limit"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display itself and writes its number to fd 5.
Xvfb -displayfd 5 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp \
  5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "$start_wait" test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

QT_QPA_PLATFORM=xcb "$demo" >"$work/demo.log" 2>&1 &
demo_pid=$!

find_form() {
  form=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1)
  [ -n "$form" ]
}
form=""
wait_for "$start_wait" find_form || fail "no window '$caption' appeared; demo output: $(cat "$work/demo.log")"

# The caption, the client size and the place, as the X server has them.
[ "$(xdotool getwindowname "$form")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$form")'"
info=$(xwininfo -id "$form")
width=$(sed -n 's/^ *Width: //p' <<<"$info")
height=$(sed -n 's/^ *Height: //p' <<<"$info")
left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
[ "$width" = "$client_width" ] && [ "$height" = "$client_height" ] ||
  fail "client size is ${width}x${height}, not ${client_width}x${client_height}"
# No window manager runs here, so nothing frames the window: its client area is centred.
expected_left=$(((screen_width - client_width) / 2))
expected_top=$(((screen_height - client_height) / 2))
[ "$left" = "$expected_left" ] && [ "$top" = "$expected_top" ] ||
  fail "window is at $left,$top, not centred at $expected_left,$expected_top"
# A fixed frame: the size hints hold the window at its size.
hints=$(xprop -id "$form" WM_NORMAL_HINTS)
grep -q "minimum size: $client_width by $client_height" <<<"$hints" &&
  grep -q "maximum size: $client_width by $client_height" <<<"$hints" ||
  fail "the window can be resized: $hints"

# Rest the mouse on the alpha track bar: the component's hint window comes up next to it.
xdotool mousemove $((left + trackbar1_x - 10)) $((top + trackbar1_y))
xdotool mousemove $((left + trackbar1_x)) $((top + trackbar1_y))
find_hint() {
  hint=$(xdotool search --onlyvisible --name '^Lumatip$' 2>/dev/null | head -n 1)
  [ -n "$hint" ]
}
hint=""
wait_for "$hint_wait" find_hint || fail "no hint window appeared over TrackBar1"
xprop -id "$hint" WM_CLASS | grep -q '"LumatipClass"' || fail "hint window class: $(xprop -id "$hint" WM_CLASS)"

# Exit ends the program with exit code 0.
xdotool mousemove $((left + exit_x)) $((top + exit_y)) click 1
demo_gone() { ! kill -0 "$demo_pid" 2>/dev/null; }
wait_for "$exit_wait" demo_gone || fail "the demo still runs after a click on Exit"
wait "$demo_pid"
code=$?
demo_pid=""
[ "$code" -eq 0 ] || fail "exit code $code; demo output: $(cat "$work/demo.log")"
echo "PASS: caption, ${width}x${height} at $left,$top, hint over TrackBar1, Exit with code 0"
