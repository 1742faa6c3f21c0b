#!/usr/bin/env bash
# The README's first command on a Wayland desktop: scripts/run-demo.sh, with WAYLAND_DISPLAY set
# and no DISPLAY, runs the demo natively, whose form becomes a Wayland toplevel of its own title.
# Skipped (exit code 77) where weston is missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../demo/e2e_lib.sh"
source "$here/weston_lib.sh"

usage="usage: run_demo_wayland.sh <source dir> <build dir>"
source_dir=${1:?$usage}
build_dir=${2:?$usage}
form_caption='TLumatip Example'
# Tenths of a second for the form to show: the script checks the packages and the build first.
form_wait=600

require_tools weston wayland-info

work=$(mktemp -d)
trap 'stop_weston; stop_all' EXIT
start_weston --no-config --backend=headless-backend.so --width=1024 --height=768
unset DISPLAY QT_QPA_PLATFORM

# The client library's protocol log names the toplevel's title as the demo sets it.
WAYLAND_DEBUG=client BUILD_DIR=$build_dir "$source_dir/scripts/run-demo.sh" >"$work/program.log" 2>&1 &
program_pid=$!
form_is_toplevel() { grep -qF "set_title(\"$form_caption\")" "$work/program.log"; }
still_running() { kill -0 "$program_pid" 2>/dev/null; }
wait_for "$form_wait" form_is_toplevel ||
  fail "no Wayland toplevel \"$form_caption\": $(grep -v '^\[' "$work/program.log" | tail -n 20)"
still_running || fail "the demo ended: $(grep -v '^\[' "$work/program.log" | tail -n 20)"
echo "PASS: scripts/run-demo.sh runs the demo natively on Wayland"
