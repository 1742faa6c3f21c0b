#!/usr/bin/env bash
# Measures the demo and a plain Qt program with the same controls (bench/plain_controls) side by
# side at rest on one display: wake-ups per second (context switches of all the process's threads)
# and CPU time over a span, the mouse parked off both windows. Prints one row per program with the
# median of the runs. Uses $DISPLAY when set, else a private Xvfb.
# Usage: scripts/measure-rest.sh [seconds, default 20] [runs, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
runs=${2:-3}
settle_seconds=3

scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench --target lumatip-demo plain_controls >/dev/null

pids=()
xvfb_pid=""
cleanup() {
  for pid in "${pids[@]}" $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$display_file")"
  rm -f "$display_file"
fi
export QT_QPA_PLATFORM=xcb FONTCONFIG_FILE="$PWD/tests/fonts/fonts.conf"

# Context switches of every thread of a process, and its CPU time in clock ticks.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ { sum += $2 } END { print sum }'
}
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

hz=$(getconf CLK_TCK)
demo_wakeups=() demo_cpu=() plain_wakeups=() plain_cpu=()
for run in $(seq "$runs"); do
  build/bench/demo/lumatip-demo & demo=$!
  build/bench/bench/plain_controls & plain=$!
  pids=("$demo" "$plain")
  xdotool mousemove 1270 1010
  sleep "$settle_seconds"
  s0_demo=$(switches "$demo") t0_demo=$(ticks "$demo")
  s0_plain=$(switches "$plain") t0_plain=$(ticks "$plain")
  sleep "$seconds"
  s1_demo=$(switches "$demo") t1_demo=$(ticks "$demo")
  s1_plain=$(switches "$plain") t1_plain=$(ticks "$plain")
  kill "$demo" "$plain"; wait "$demo" "$plain" 2>/dev/null || true
  pids=()
  demo_wakeups+=("$(awk -v a="$s0_demo" -v b="$s1_demo" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / s }')")
  plain_wakeups+=("$(awk -v a="$s0_plain" -v b="$s1_plain" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / s }')")
  demo_cpu+=("$(awk -v a="$t0_demo" -v b="$t1_demo" -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / s }')")
  plain_cpu+=("$(awk -v a="$t0_plain" -v b="$t1_plain" -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / s }')")
  echo "run $run: demo ${demo_wakeups[-1]}/s ${demo_cpu[-1]} %, plain ${plain_wakeups[-1]}/s ${plain_cpu[-1]} %"
done

echo
echo "| program, at rest for ${seconds} s | wake-ups per second | CPU |"
echo "|---|---|---|"
echo "| demo (lumatip-demo) | $(printf '%s\n' "${demo_wakeups[@]}" | median) | $(printf '%s\n' "${demo_cpu[@]}" | median) % |"
echo "| plain Qt program, same controls | $(printf '%s\n' "${plain_wakeups[@]}" | median) | $(printf '%s\n' "${plain_cpu[@]}" | median) % |"
echo "(medians of $runs runs)"
