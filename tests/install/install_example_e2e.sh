#!/usr/bin/env bash
# Runs the example built against the installed package on a private Xvfb display, as a user
# would: rests the mouse on the button whose tooltip has a header until the component's hint
# window comes up, checks its X class and its frame on a screenshot, and ends the program with its
# Quit button, which must give exit code 0.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../demo/e2e_lib.sh"

example=${1:?usage: install_example_e2e.sh <path to plain-qt-lumatip> <work dir>}
require_tools Xvfb xdotool xwininfo xprop import convert
[ -x "$example" ] || fail "$example was not built"

caption='Plain Qt with Lumatip'
# Points inside the example's two big buttons, in client coordinates.
save_button=(100 40)
quit_button=(320 40)
# The example's frame colour, 0x966649.
frame_rgb="73 102 150"
# The example ends by itself after this many seconds, should the test lose it.
quit_after=90

work="${2:?}/run"
keep_work=1
rm -rf "$work"
mkdir -p "$work"
trap stop_all EXIT
start_xvfb
start_program "$example" --quit-after "$quit_after"
wait_for_window "$caption"
read_geometry "$window"
left=$win_left
top=$win_top
window_width=$win_width
window_height=$win_height

# A program shows tooltips in its active window only; without a window manager the test gives it
# the focus, as a window manager would.
xdotool windowfocus --sync "$window"

# Rest the mouse on Save, whose tooltip has a header: the component's hint window comes up.
xdotool mousemove $((left + save_button[0] - 10)) $((top + save_button[1])) \
  mousemove $((left + save_button[0])) $((top + save_button[1]))
hint=""
find_hint() { hint=$(window_named Lumatip); [ -n "$hint" ]; }
wait_for "$react_limit" find_hint || fail "no hint window appeared over Save"
xprop -id "$hint" WM_CLASS | grep -q '"LumatipClass"' || fail "hint window class: $(xprop -id "$hint" WM_CLASS)"

# Once the grow-in is over, the middle of the hint's top edge shows the frame colour. Without a
# compositor X11 shows the window opaque, whatever its alpha.
pixel=""
hint_painted() {
  read_geometry "$hint" || return 1
  screenshot "$work/screen.png" 2>/dev/null || return 1
  pixel=$(pixel_of "$work/screen.png" $((win_left + win_width / 2)) "$win_top")
  [ "$pixel" = "$frame_rgb" ]
}
wait_for "$react_limit" hint_painted || fail "the hint's frame shows $pixel, not $frame_rgb"

# The window and its hint, cut out of the screen, for people to look at.
margin=20
shot_left=$(((win_left < left ? win_left : left) - margin))
shot_top=$(((win_top < top ? win_top : top) - margin))
shot_right=$(((win_left + win_width > left + window_width ? win_left + win_width : left + window_width) + margin))
shot_bottom=$(((win_top + win_height > top + window_height ? win_top + win_height : top + window_height) + margin))
convert "$work/screen.png" -crop "$((shot_right - shot_left))x$((shot_bottom - shot_top))+${shot_left}+${shot_top}" \
  +repage "$work/plain-qt-hint.png"

# Quit ends the program with exit code 0, through the QApplication's normal teardown.
xdotool mousemove $((left + quit_button[0])) $((top + quit_button[1])) click 1
expect_clean_exit "a click on Quit"
echo "PASS: hint window over Save (${win_width}x${win_height}) painted, Quit with code 0; screenshot $work/plain-qt-hint.png"
