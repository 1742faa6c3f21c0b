#!/usr/bin/env bash
# Runs a test program natively on Wayland: on a headless weston 10 of its own, with no pointer
# and no keyboard. Skipped (exit code 77) where weston or Qt's Wayland plugin is missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../demo/e2e_lib.sh"
source "$here/weston_lib.sh"

[ $# -ge 1 ] || { echo "usage: run_on_weston.sh <program> [arguments]" >&2; exit 2; }
require_tools weston wayland-info

work=$(mktemp -d)
trap 'stop_weston; stop_all' EXIT
start_weston --no-config --backend=headless-backend.so --width=1024 --height=768
# No desktop portal: Qt 6.8 asks one for its version when a program starts, and where no portal
# answers before the program ends, the pending call is left at exit (a leak to LeakSanitizer).
QT_QPA_PLATFORM=wayland QT_NO_XDG_DESKTOP_PORTAL=1 "$@"
