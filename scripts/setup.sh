#!/usr/bin/env bash
# Installs the Debian packages the project needs, as root or through sudo. Safe to run again.
#   scripts/setup.sh demo    building the demo and showing it on Xvfb (scripts/run-demo.sh)
#   scripts/setup.sh [all]   that, and the tests, sanitizers, fuzzing and benchmarks (scripts/test.sh)
# apt's output goes to build/setup.log; the terminal gets a line before and after, and the log's
# tail when apt fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# Recommends are not installed, so every package a script or test calls is named here.
demo_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-shm0-dev libxcb-shape0-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fontconfig
  xvfb xauth xdotool imagemagick picom
  qt6-wayland
  # the style plugin asks Qt's private API for the platform's style and keeps its name
  qt6-base-private-dev
)
# clang, its runtimes and LLVM's tools by Debian's default version (14 on Debian 12, 19 on
# Debian 13); clang-format for the format check; ccache shares compiled objects between the stages.
# rsvg-convert remakes the demo's icons (scripts/make-icons.sh); desktop-file-validate checks its
# desktop entry.
test_packages=(
  git x11-utils libx11-dev
  libbenchmark-dev libxcb-res0-dev clang libclang-rt-dev llvm clang-format ccache
  at-spi2-core python3-pyatspi dbus-daemon dbus-bin
  weston wayland-utils xwayland x11-xserver-utils
  qt6-translations-l10n
  librsvg2-bin desktop-file-utils
  # the API reference (the test api_docs), and Qt's qhelpgenerator for its Qt help file
  doxygen qt6-documentation-tools
  # real Qt 6 programs that the style plugin's end-to-end test starts
  designer-qt6 linguist-qt6
)

log=build/setup.log
log_tail_lines=25
# How long apt waits for another apt or dpkg (unattended upgrades, say) to let go of its lock.
apt_lock_wait_seconds=300

usage() {
  echo "usage: scripts/setup.sh [demo|all]" >&2
  exit 2
}

# Prints the packages of set $1 that are not installed yet.
missing_packages() {
  local p status packages=("${demo_packages[@]}")
  [ "$1" = demo ] || packages+=("${test_packages[@]}")
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || echo "$p"
  done
}

# sudo when not root; checked before anything is written.
as_root=()
need_root() {
  [ "$(id -u)" -ne 0 ] || return 0
  if ! command -v sudo >/dev/null; then
    echo "setup: installing $* needs root, and sudo is not installed; run scripts/setup.sh as root" >&2
    exit 1
  fi
  as_root=(sudo)
}

# Runs apt-get with arguments "$@" as root, its output appended to the log.
apt_get() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q \
    -o DPkg::Lock::Timeout="$apt_lock_wait_seconds" -o Dpkg::Use-Pty=0 "$@" >>"$log" 2>&1
}

fail() {
  echo "setup: $1 failed; the last $log_tail_lines lines of $log:" >&2
  tail -n "$log_tail_lines" "$log" >&2
  exit 1
}

main() {
  local set=${1:-all}
  [ "$set" = demo ] || [ "$set" = all ] || usage
  local missing
  mapfile -t missing < <(missing_packages "$set")
  [ ${#missing[@]} -gt 0 ] || return 0

  need_root "${missing[*]}"
  mkdir -p "$(dirname "$log")"
  : >"$log"
  echo "setup: installing ${#missing[@]} packages and their dependencies (${missing[*]}); apt's output goes to $log"
  apt_get update || fail "apt-get update"
  apt_get install --no-install-recommends "${missing[@]}" || fail "apt-get install"
  local downloaded
  downloaded=$(sed -n 's/^Need to get \([0-9.,]* [kMG]\?B\).*/\1/p' "$log" | tail -n 1)
  echo "setup: done after $SECONDS s, ${downloaded:-nothing} downloaded"
}

main "$@"
