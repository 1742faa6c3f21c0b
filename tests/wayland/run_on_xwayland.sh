#!/usr/bin/env bash
# Runs a test program as an X11 client of Xwayland, on a weston 10 of its own with two outputs
# side by side (the X11 backend nested in Xvfb): Qt sees two screens there, where Xvfb's
# +xinerama shows it one. Skipped (exit code 77) where weston, Xwayland, Xvfb or xrandr is missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../demo/e2e_lib.sh"
source "$here/weston_lib.sh"

[ $# -ge 1 ] || { echo "usage: run_on_xwayland.sh <program> [arguments]" >&2; exit 2; }
require_tools Xvfb Xwayland xdotool xwininfo xrandr weston wayland-info

work=$(mktemp -d)
trap 'stop_weston; stop_all' EXIT
screen_width=900
screen_height=400
start_xvfb
start_nested_weston 500x350 340x240 -- --xwayland
use_xwayland_display
QT_QPA_PLATFORM=xcb "$@"
