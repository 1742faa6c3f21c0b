# Shared steps of the end-to-end tests: a private Xvfb display, bounded polling, window lookups
# and screenshot pixels. Sourced by the test scripts.

screen_width=1280
screen_height=1024

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Skips the test (exit 77) where one of the given tools is missing.
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
}

# Limits of the polls below, in tenths of a second. A test that passes waits only as long as its
# condition takes, so they are generous: they hold on a 2-core machine at a load of 4 and more,
# and under the sanitizers, where a program starts slowly and LeakSanitizer scans its memory before
# it ends.
start_limit=600 # a display server, a compositor or a program coming up
exit_limit=600  # a program ending
react_limit=300 # a hint or the screen answering the pointer or the keyboard
# A hint going because of the pointer or a key, by the clock: before the hint's own hide delay
# (10 s in the demo, as in Qt's tooltips) would take it away and hide a fault.
gone_limit=60

# Polls `condition` every tenth of a second, at most `limit` times: under load each poll takes
# longer, so the limit stretches with the load.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq "$limit"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The clock in tenths of a second.
now_tenths() {
  local now=${EPOCHREALTIME/[.,]/}
  echo $((now / 100000))
}

# Polls `condition` every tenth of a second for at most `limit` tenths of a second by the clock:
# for what must happen before something else would make it happen anyway (a hint hides by itself
# after the demo's hide delay of 10 s).
wait_within() {
  local deadline=$(($(now_tenths) + $1))
  shift
  until "$@"; do
    [ "$(now_tenths)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Starts Xvfb on a free display (it writes the number to fd 5) and exports DISPLAY. -noreset: by
# default the server resets when its last client leaves, and a program connecting just then (while
# the polling xdotool calls come and go) is refused.
start_xvfb() {
  Xvfb -displayfd 5 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
    5>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for "$start_limit" test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset WAYLAND_DISPLAY
  # Start nothing until a client gets through.
  wait_for "$start_limit" xdotool getdisplaygeometry >/dev/null 2>&1 ||
    fail "Xvfb on $DISPLAY takes no client: $(cat "$work/xvfb.log")"
}

# Ends every process the test started (the program first, Xvfb last) and, where the test made
# its own work folder (keep_work unset), removes it; installed as the EXIT trap.
stop_all() {
  for pid in ${program_pid:-} ${picom_pid:-} ${xvfb_pid:-}; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  [ -n "${keep_work:-}" ] || rm -rf "$work"
}

# Starts program "$@" on the display with Qt's xcb platform, output to $work/program.log.
start_program() {
  QT_QPA_PLATFORM=xcb "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
}

# Waits, bounded, for the program to end and fails unless its exit code is 0.
expect_clean_exit() {
  program_gone() { ! kill -0 "$program_pid" 2>/dev/null; }
  wait_for "$exit_limit" program_gone || fail "the program still runs after $1 (polled for $((exit_limit / 10)) s): $(cat "$work/program.log")"
  wait "$program_pid"
  local code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "exit code $code: $(cat "$work/program.log")"
}

# The first visible window whose name is exactly $1, or nothing.
window_named() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# Waits, bounded, for the first visible window named exactly $1 and puts its id in $window; fails
# with the program's output, after the prefix $2, when none appears.
wait_for_window() {
  window=""
  found_window() { window=$(window_named "$1"); [ -n "$window" ]; }
  wait_for "$start_limit" found_window "$1" || fail "${2:-}no window '$1' appeared: $(cat "$work/program.log")"
}

# Sets win_left, win_top, win_width and win_height of window $1 from the X server.
read_geometry() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  win_width=$(sed -n 's/^ *Width: //p' <<<"$info")
  win_height=$(sed -n 's/^ *Height: //p' <<<"$info")
  win_left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  win_top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}

# Saves the whole screen to $1 (import, since xwd -root leaves override-redirect windows out).
screenshot() {
  import -window root "$1"
}

# The pixel at ($2, $3) of image $1 as "r g b".
pixel_of() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# True where "r g b" $1 and $2 differ by at most $3 in every channel.
colour_near() {
  local a=($1) b=($2) i
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    [ "${d#-}" -le "$3" ] || return 1
  done
}
