#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`, clang) and runs each one for the given number of
# seconds (default 20), starting from its seed corpus in fuzz/corpus/<name>. New inputs are kept in
# build/fuzz/corpus/<name>, so later runs go on from there; an input that crashes, leaks or hangs
# a target is saved in build/fuzz/findings and fails the run. A longer run: scripts/fuzz.sh 3600
# Replay a finding: build/fuzz/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
# Longest input per target: long enough for every structure the target reads, short enough
# that a hint's picture stays a few megabytes.
declare -A max_len=([gradient]=512 [strtoint]=64 [hint]=2048 [qthint]=2048 [formloader]=16384 [placement]=64 [picture]=32 [hintsapi]=512 [settings]=4096)
# A single input that takes longer than this counts as a hang.
input_timeout=30
out=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export FONTCONFIG_FILE="$PWD/tests/fonts/fonts.conf"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan-thirdparty.supp"

# The targets end through exit() when their time is up, so objects kept for the whole run are
# never destroyed: fuzz_formloader's QTemporaryFile stayed behind in /tmp after every run. Each
# run gets a temporary folder of its own, removed at the end.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumatip-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

mkdir -p "$out/findings" "$out/logs"
passed=0
failed=0

# Runs target $1 for the given time; prints one line, and the findings when it fails.
run_target() {
  local name=$1
  local target=$out/fuzz/fuzz_$name work=$out/corpus/$name log=$out/logs/$name.log
  local code=0 runs cov corpus
  mkdir -p "$work"
  "$target" -max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout="$input_timeout" \
    -dict="fuzz/dict/$name.dict" -artifact_prefix="$out/findings/$name-" -print_final_stats=1 \
    "$work" "fuzz/corpus/$name" >"$log" 2>&1 || code=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -n 's/.*cov: \([0-9]*\).*/\1/p' || true)
  corpus=$(find "$work" -type f | wc -l)
  if [ "$code" -eq 0 ]; then
    passed=$((passed + 1))
    echo "fuzz_$name: ${runs:-0} runs in ${seconds} s, ${cov:-?} edges covered, corpus $corpus, no crash"
  else
    failed=$((failed + 1))
    echo "fuzz_$name: FAILED (exit code $code) after ${runs:-?} runs; input and log:"
    ls "$out/findings/$name-"* 2>/dev/null || true
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 20 || true
    echo "  full log: $log"
  fi
}

for name in gradient strtoint hint qthint formloader placement picture hintsapi settings; do
  run_target "$name"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
