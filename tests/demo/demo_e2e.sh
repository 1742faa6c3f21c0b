#!/usr/bin/env bash
# Starts the demo on a private Xvfb display and checks it as a user sees it: the form's caption,
# its client size and its place in the middle of the screen, a fixed frame, a hint over the alpha
# track bar, and that the Exit button ends the program with exit code 0.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_lib.sh"

demo=${1:?usage: demo_e2e.sh <path to lumatip-demo>}
require_tools Xvfb xdotool xwininfo xprop

client_width=321
client_height=215
caption='TLumatip Example'
# Control centres in client coordinates, from the form file.
trackbar1=($((6 + 137 / 2)) $((66 + 20 / 2)))
exit_button=($((176 + 129 / 2)) $((8 + 49 / 2)))

work=$(mktemp -d)
trap stop_all EXIT
start_xvfb
start_program "$demo"
wait_for_window "$caption"
form=$window

# The caption, the client size and the place, as the X server has them.
[ "$(xdotool getwindowname "$form")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$form")'"
read_geometry "$form"
[ "$win_width" = "$client_width" ] && [ "$win_height" = "$client_height" ] ||
  fail "client size is ${win_width}x${win_height}, not ${client_width}x${client_height}"
# No window manager runs here, so nothing frames the window: its client area is centred.
expected_left=$(((screen_width - client_width) / 2))
expected_top=$(((screen_height - client_height) / 2))
[ "$win_left" = "$expected_left" ] && [ "$win_top" = "$expected_top" ] ||
  fail "window is at $win_left,$win_top, not centred at $expected_left,$expected_top"
# A fixed frame: the size hints hold the window at its size.
size_hints=$(xprop -id "$form" WM_NORMAL_HINTS)
grep -q "minimum size: $client_width by $client_height" <<<"$size_hints" &&
  grep -q "maximum size: $client_width by $client_height" <<<"$size_hints" ||
  fail "the window can be resized: $size_hints"
left=$win_left
top=$win_top

# Rest the mouse on the alpha track bar: the component's hint window comes up next to it.
xdotool mousemove $((left + trackbar1[0] - 10)) $((top + trackbar1[1])) \
  mousemove $((left + trackbar1[0])) $((top + trackbar1[1]))
hint=""
find_hint() { hint=$(window_named Lumatip); [ -n "$hint" ]; }
wait_for "$react_limit" find_hint || fail "no hint window appeared over TrackBar1"
xprop -id "$hint" WM_CLASS | grep -q '"LumatipClass"' || fail "hint window class: $(xprop -id "$hint" WM_CLASS)"

# Exit ends the program with exit code 0.
xdotool mousemove $((left + exit_button[0])) $((top + exit_button[1])) click 1
expect_clean_exit "a click on Exit"
echo "PASS: caption, ${client_width}x${client_height} at $left,$top, hint over TrackBar1, Exit with code 0"
