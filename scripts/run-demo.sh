#!/usr/bin/env bash
# Installs what is missing (scripts/setup.sh demo), builds the demo if needed and runs it. With a
# display it simply runs there. Without one it runs on Xvfb, rests the mouse on the alpha track bar
# until the hint is up, saves a screenshot to build/demo-screenshot.png, prints its path and stops
# everything again. On a Wayland desktop it runs natively.
# BUILD_DIR selects another build directory than the preset's build/default.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build_dir="${BUILD_DIR:-$root/build/default}"
demo="$build_dir/demo/lumatip-demo"
screenshot="$root/build/demo-screenshot.png"

# Geometry of the demo form, as its form file gives it.
form_caption='TLumatip Example'
trackbar1_centre_x=$((6 + 137 / 2))
trackbar1_centre_y=$((66 + 20 / 2))
hint_title='Lumatip'
# Bounded waits, in tenths of a second.
window_wait=150
hint_wait=100
exit_wait=50

scripts/setup.sh demo

if [ -n "${BUILD_DIR:-}" ]; then
  [ -f "$build_dir/build.ninja" ] || cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build_dir" --target lumatip-demo
else
  [ -f "$build_dir/build.ninja" ] || cmake --preset default
  cmake --build --preset default --target lumatip-demo
fi

# A Wayland desktop gets the demo natively (the hint is a popup of the control's window there),
# also where Xwayland sets DISPLAY too; a platform the user chose is kept.
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-wayland} exec "$demo"
fi
if [ -n "${DISPLAY:-}" ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb} exec "$demo"
fi

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "run-demo: no display, and $tool is missing to run the demo headless (scripts/setup.sh demo installs it)" >&2
    exit 1
  fi
done

xvfb_pid=""
picom_pid=""
demo_pid=""
runtime_dir=""
cleanup() {
  for pid in "$demo_pid" "$picom_pid" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  [ -z "$runtime_dir" ] || rm -rf "$runtime_dir"
}
trap cleanup EXIT

# Without a login session (a fresh root, CI) Qt would warn and fall back to /tmp/runtime-<user>.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/lumatip-demo-runtime.XXXXXX")
  export XDG_RUNTIME_DIR=$runtime_dir
fi

# :99, or the next display number that nobody uses.
display_number=99
while [ -e "/tmp/.X${display_number}-lock" ] || [ -e "/tmp/.X11-unix/X${display_number}" ]; do
  display_number=$((display_number + 1))
done
export DISPLAY=":${display_number}"
# -noreset: the server would reset when the polling xdotool calls leave, refusing the demo then.
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq "$window_wait"); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "run-demo: Xvfb did not start on $DISPLAY" >&2; exit 1; }
  sleep 0.1
done

# With a compositor the hint shows its translucency; without one X11 draws it opaque.
if command -v picom >/dev/null; then
  picom --backend xrender --config /dev/null >/dev/null 2>&1 &
  picom_pid=$!
fi

QT_QPA_PLATFORM=xcb "$demo" &
demo_pid=$!

form_window=""
for _ in $(seq "$window_wait"); do
  form_window=$(xdotool search --onlyvisible --name "^${form_caption}\$" 2>/dev/null | head -n 1 || true)
  [ -n "$form_window" ] && break
  kill -0 "$demo_pid" 2>/dev/null || { echo "run-demo: the demo ended before showing its form" >&2; exit 1; }
  sleep 0.1
done
if [ -z "$form_window" ]; then
  echo "run-demo: the demo's form did not appear" >&2
  exit 1
fi

eval "$(xdotool getwindowgeometry --shell "$form_window")"
# The form file's places are logical pixels; under QT_SCALE_FACTOR X counts device pixels.
scaled() { awk -v v="$1" -v s="${QT_SCALE_FACTOR:-1}" 'BEGIN { printf "%d", v * s }'; }
# Two moves, so that the control sees the mouse arrive and then rest.
xdotool mousemove $((X + $(scaled $((trackbar1_centre_x - 10))))) $((Y + $(scaled "$trackbar1_centre_y")))
xdotool mousemove $((X + $(scaled "$trackbar1_centre_x"))) $((Y + $(scaled "$trackbar1_centre_y")))

hint_window=""
for _ in $(seq "$hint_wait"); do
  hint_window=$(xdotool search --onlyvisible --name "^${hint_title}\$" 2>/dev/null | head -n 1 || true)
  [ -n "$hint_window" ] && break
  sleep 0.1
done
if [ -n "$hint_window" ]; then
  # The hint grows for a tenth of a second; take the picture once its size holds still.
  previous=""
  for _ in $(seq 20); do
    current=$(xdotool getwindowgeometry "$hint_window" 2>/dev/null | tail -n 1 || true)
    [ -n "$current" ] && [ "$current" = "$previous" ] && break
    previous=$current
    sleep 0.1
  done
else
  echo "run-demo: no hint appeared; the screenshot shows the form alone" >&2
fi

mkdir -p "$(dirname "$screenshot")"
import -window root "$screenshot"
echo "$screenshot"

# End the demo the way a user does: with its Exit button.
xdotool mousemove $((X + $(scaled $((176 + 129 / 2))))) $((Y + $(scaled $((8 + 49 / 2))))) click 1
for _ in $(seq "$exit_wait"); do
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.1
done
