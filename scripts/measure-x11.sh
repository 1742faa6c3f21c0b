#!/usr/bin/env bash
# Measures the hint on a real X display: the wall time of the ten growth ticks, each tick's work
# beside the repaint alone at the same sizes and pace (the median of a hint's ten ticks, the first
# included, and the median of those over the growths; the means too), the tick's parts, and a soak
# of shown and hidden hints with memory and X resources before and after.
# Uses $DISPLAY when set, else a private Xvfb. Usage: scripts/measure-x11.sh [growth runs] [soak hints]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench --target x11_growth_soak

xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$display_file")"
  rm -f "$display_file"
fi
QT_QPA_PLATFORM=xcb FONTCONFIG_FILE="$PWD/tests/fonts/fonts.conf" \
  build/bench/bench/x11_growth_soak "${1:-20}" "${2:-2000}"
