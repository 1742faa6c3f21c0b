#!/usr/bin/env bash
# Installs what is missing, then runs every test: the unit and end-to-end tests in the normal
# build (static libraries); with shared libraries (preset shared) the tests whose outcome the
# linkage can change (the installed package, the demo, a plain Qt program, the form loader's
# registry across the two libraries); in a build without X11 support (preset nox11) the unit tests
# of what that support changes (hint windows and the window services, the package without xcb);
# everything again under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (preset
# asan); and each fuzz target for a short time (scripts/fuzz.sh; FUZZ_SECONDS, default 20). The
# presets shared and nox11 run the tests labelled with their name and build only what those run.
# Ends with one line that sums up every stage: "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh || exit 1

# One compiler cache for every stage and run: paths below the checkout are hashed relative to it,
# so the stages share what compiles alike (all but the class library between default and nox11)
# and a second run, or another clone, compiles little. Builds configured before keep their setting.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$PWD
  export CCACHE_NOHASHDIR=true
fi

logs=build/test-logs
mkdir -p "$logs"
passed=0
failed=0

# Adds the counts of ctest's summary line ("... tests failed out of N") in log $1.
count_ctest() {
  local summary total fails
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  if [ -z "$summary" ]; then
    failed=$((failed + 1))
    return
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  fails=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  passed=$((passed + total - fails))
  failed=$((failed + fails))
}

# Configures, builds and tests preset $1.
run_preset() {
  local preset=$1
  echo "=== $preset: build"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j"$(nproc)"; }; then
    echo "=== $preset: the build failed"
    failed=$((failed + 1))
    return
  fi
  echo "=== $preset: tests"
  ctest --preset "$preset" 2>&1 | tee "$logs/$preset.log"
  count_ctest "$logs/$preset.log"
  echo "=== $preset: done after $SECONDS s"
}

run_preset default
run_preset shared
run_preset nox11
run_preset asan

echo "=== fuzzing"
scripts/fuzz.sh "${FUZZ_SECONDS:-20}" 2>&1 | tee "$logs/fuzz.log"
fuzz_summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$logs/fuzz.log" | tail -n 1)
if [ -n "$fuzz_summary" ]; then
  passed=$((passed + ${fuzz_summary%% *}))
  fuzz_failed=${fuzz_summary#*, }
  failed=$((failed + ${fuzz_failed%% *}))
else
  failed=$((failed + 1))
fi

echo "=== fuzzing: done after $SECONDS s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
