#!/usr/bin/env bash
# Runs the example built against the installed package on a private Xvfb display, as a user
# would: rests the mouse on the button whose tooltip has a header until the component's hint
# window comes up, checks its X class, takes a screenshot and ends the program with its Quit
# button, which must give exit code 0.
set -uo pipefail

example=${1:?usage: install_example_e2e.sh <path to plain-qt-lumatip> <work dir>}
work=${2:?}

screen_width=1280
screen_height=1024
caption='Plain Qt with Lumatip'
# Points inside the example's two big buttons, in client coordinates: the left and the right
# half of its top row.
save_x=100
quit_x=320
buttons_y=40
# Bounded waits, in tenths of a second.
start_wait=150
hint_wait=60
exit_wait=100
# The example ends by itself after this many seconds, should the test lose it.
quit_after=90

for tool in Xvfb xdotool xwininfo xprop import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done
[ -x "$example" ] || { echo "FAIL: $example was not built" >&2; exit 1; }

run="$work/run"
rm -rf "$run"
mkdir -p "$run"
xvfb_pid=""
example_pid=""
cleanup() {
  for pid in "$example_pid" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls `condition` every tenth of a second, at most `limit` times.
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
  5>"$run/display" >"$run/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "$start_wait" test -s "$run/display" || fail "Xvfb did not start: $(cat "$run/xvfb.log")"
export DISPLAY=":$(head -n 1 "$run/display")"
unset WAYLAND_DISPLAY

QT_QPA_PLATFORM=xcb "$example" --quit-after "$quit_after" >"$run/example.log" 2>&1 &
example_pid=$!

find_window() {
  window=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
window=""
wait_for "$start_wait" find_window ||
  fail "no window '$caption' appeared; example output: $(cat "$run/example.log")"
info=$(xwininfo -id "$window")
left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")

# Rest the mouse on Save, whose tooltip has a header: the component's hint window comes up.
xdotool mousemove $((left + save_x - 10)) $((top + buttons_y))
xdotool mousemove $((left + save_x)) $((top + buttons_y))
find_hint() {
  hint=$(xdotool search --onlyvisible --name '^Lumatip$' 2>/dev/null | head -n 1)
  [ -n "$hint" ]
}
hint=""
wait_for "$hint_wait" find_hint || fail "no hint window appeared over Save"
xprop -id "$hint" WM_CLASS | grep -q '"LumatipClass"' ||
  fail "hint window class: $(xprop -id "$hint" WM_CLASS)"

# The hint's picture as the screen shows it: once the grow-in is over, the middle of its top edge
# is the frame in the example's FrameColor (0x966649, rgb 73,102,150). Without a compositor X11
# shows the window opaque, whatever its alpha.
frame_pixel='srgb(73,102,150)'
hint_geometry() {
  local hint_info
  hint_info=$(xwininfo -id "$hint") || return 1
  hint_left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$hint_info")
  hint_top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$hint_info")
  hint_width=$(sed -n 's/^ *Width: //p' <<<"$hint_info")
  hint_height=$(sed -n 's/^ *Height: //p' <<<"$hint_info")
}
hint_painted() {
  hint_geometry || return 1
  import -window root "$run/screen.png" 2>/dev/null || return 1
  pixel=$(convert "$run/screen.png" -format "%[pixel:p{$((hint_left + hint_width / 2)),${hint_top}}]" info:)
  [ "$pixel" = "$frame_pixel" ]
}
pixel=""
wait_for "$hint_wait" hint_painted ||
  fail "the hint at ${hint_left:-?},${hint_top:-?} shows $pixel on its frame, not $frame_pixel"
# The window and its hint, cut out of the screen, for people to look at.
window_width=$(sed -n 's/^ *Width: //p' <<<"$info")
window_height=$(sed -n 's/^ *Height: //p' <<<"$info")
margin=20
shot_left=$(( (hint_left < left ? hint_left : left) - margin ))
shot_top=$(( (hint_top < top ? hint_top : top) - margin ))
shot_right=$(( (hint_left + hint_width > left + window_width ? hint_left + hint_width : left + window_width) + margin ))
shot_bottom=$(( (hint_top + hint_height > top + window_height ? hint_top + hint_height : top + window_height) + margin ))
convert "$run/screen.png" \
  -crop "$((shot_right - shot_left))x$((shot_bottom - shot_top))+${shot_left}+${shot_top}" \
  +repage "$run/plain-qt-hint.png"

# Quit ends the program with exit code 0, through the QApplication's normal teardown.
xdotool mousemove $((left + quit_x)) $((top + buttons_y)) click 1
example_gone() { ! kill -0 "$example_pid" 2>/dev/null; }
wait_for "$exit_wait" example_gone || fail "the example still runs after a click on Quit"
wait "$example_pid"
code=$?
example_pid=""
[ "$code" -eq 0 ] || fail "exit code $code; example output: $(cat "$run/example.log")"
echo "PASS: hint window over Save (${hint_width}x${hint_height}) painted, Quit with code 0;" \
  "screenshot $run/plain-qt-hint.png"
