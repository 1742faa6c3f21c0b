# Shared steps of the Wayland tests: a weston 10 of the test's own, with its own runtime folder
# and socket, headless or nested in an Xvfb display. Sourced after tests/demo/e2e_lib.sh, whose
# fail, wait_for and stop_all it uses.

# Makes a runtime folder of the test's own (weston refuses one that others may read) and
# exports XDG_RUNTIME_DIR.
use_private_runtime_dir() {
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Starts weston with the given options on a socket of the test's own and exports WAYLAND_DISPLAY
# once a client gets through.
start_weston() {
  use_private_runtime_dir
  local socket="lumatip-test-$$"
  weston --socket="$socket" --idle-time=0 --no-config "$@" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  export WAYLAND_DISPLAY="$socket"
  weston_takes_clients() { weston-info >/dev/null 2>&1; }
  wait_for 150 weston_takes_clients || fail "weston did not start: $(tail -n 20 "$work/weston.log")"
}

# Ends weston; stop_all ends the rest.
stop_weston() {
  if [ -n "${weston_pid:-}" ] && kill -0 "$weston_pid" 2>/dev/null; then
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
  fi
  weston_pid=""
}

# The lines of log $1 that Qt's Wayland plugin or a refused window opacity would print.
platform_warnings() {
  grep -iE 'wayland|opacity|xdg|protocol' "$1" || true
}
