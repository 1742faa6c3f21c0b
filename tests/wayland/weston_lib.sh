# Shared steps of the Wayland tests: a weston 10 of the test's own, with its own runtime folder
# and socket, headless or nested in an Xvfb display. Sourced after tests/demo/e2e_lib.sh, whose
# fail, wait_for and stop_all it uses.

# Makes a runtime folder of the test's own (weston refuses one that others may read) and
# exports XDG_RUNTIME_DIR.
use_private_runtime_dir() {
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Starts weston with the given options (--no-config or --config=FILE among them, so that no
# user's weston.ini gets in) on a socket of the test's own and exports WAYLAND_DISPLAY
# once a client gets through.
start_weston() {
  use_private_runtime_dir
  local socket="lumatip-test-$$"
  weston --socket="$socket" --idle-time=0 "$@" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  export WAYLAND_DISPLAY="$socket"
  weston_takes_clients() { wayland-info >/dev/null 2>&1; }
  wait_for "$start_limit" weston_takes_clients || fail "weston did not start: $(tail -n 20 "$work/weston.log")"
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

# Where weston's X11 backend shows output $1 (screen0, screen1, ...) on the Xvfb display: sets
# output_window. Outputs lie side by side in weston's layout, their windows all at 0,0.
find_output_window() {
  output_window=$(xwininfo -root -tree 2>/dev/null | awk -v name="\"Weston Compositor - $1\":" '$2 " " $3 " " $4 " " $5 == name { print $1; exit }')
  [ -n "$output_window" ]
}

# The bounding box "width height left top" of what differs between screenshots $1 and $2 within
# the area "width height left top" $3, in screen pixels; nothing where they are equal there.
changed_box() {
  local area=($3) box
  box=$(convert "$1" "$2" -compose difference -composite \
    -crop "${area[0]}x${area[1]}+${area[2]}+${area[3]}" +repage -threshold 0 -format "%@" info: 2>/dev/null)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 0
  [ "${BASH_REMATCH[1]}" -gt 0 ] && [ "${BASH_REMATCH[1]}" -lt "${area[0]}" ] || return 0
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} $((BASH_REMATCH[3] + area[2])) $((BASH_REMATCH[4] + area[3]))"
}

# Starts weston's X11 backend on the Xvfb display with outputs of the sizes "WxH" given, side by
# side in weston's layout (each output's window is moved beside the last on Xvfb, so that a
# pointer can reach each), and sets output_left[i] to where output i's window stands on Xvfb.
# Extra weston options follow a "--"; output_extra[i], where set, adds lines to output i's section.
start_nested_weston() {
  local sizes=() extra=() gap=20 i
  while [ $# -gt 0 ] && [ "$1" != -- ]; do sizes+=("$1"); shift; done
  [ $# -eq 0 ] || { shift; extra=("$@"); }
  {
    for i in "${!sizes[@]}"; do
      printf '[output]\nname=screen%d\nmode=%s\n%s\n\n' "$i" "${sizes[i]}" "${output_extra[i]:-}"
    done
  } >"$work/weston.ini"
  start_weston --config="$work/weston.ini" --backend=x11-backend.so --output-count="${#sizes[@]}" \
    --use-pixman "${extra[@]}"
  output_left=()
  local left=0
  for i in "${!sizes[@]}"; do
    wait_for "$start_limit" find_output_window "screen$i" || fail "weston shows no output screen$i: $(tail -n 20 "$work/weston.log")"
    [ "$left" -eq 0 ] || xdotool windowmove --sync "$output_window" "$left" 0
    output_left+=("$left")
    left=$((left + ${sizes[i]%x*} + gap))
  done
}

# The X display of weston's Xwayland (weston started with --xwayland): exports DISPLAY once an X
# client gets through. Xwayland starts when the first client connects.
use_xwayland_display() {
  local display
  xwayland_listens() {
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
    [ -n "$display" ]
  }
  wait_for "$start_limit" xwayland_listens || fail "weston started no Xwayland: $(tail -n 20 "$work/weston.log")"
  export DISPLAY=$display
  wait_for "$start_limit" xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xwayland on $DISPLAY takes no client"
}
