#!/usr/bin/env bash
# Checks the README's first command on a fresh Debian (12 by default, or 13 with --suite trixie): a
# minbase root with git alone gets a clone of this checkout's committed HEAD and runs
# scripts/run-demo.sh as root without a display. Passes when the demo's screenshot is a PNG.
# Prints each step's time and what was downloaded.
#
# Usage: scripts/check-fresh-debian.sh [--suite NAME] [--fresh] [--reuse] [--test | --unit-e2e | --wayland | --packages [--debs DEBS]] [--take PATH]... [DIR]
#   DIR           holds the root and its saved base (minbase + git); default build/fresh-<suite>
#   --suite NAME  the Debian suite: bookworm (Debian 12, the default) or trixie (Debian 13)
#   --fresh       debootstrap again; otherwise a saved base is unpacked, which downloads nothing
#   --reuse       run in the root as the last run left it (the second run of the command)
#   --test        also run scripts/test.sh in the root
#   --unit-e2e    also run scripts/setup.sh, then build the rest of the preset default and run its
#                 unit and end-to-end tests (ctest), counting the compiler warnings
#   --wayland     also run scripts/setup.sh, then the Wayland tests of the sanitizer stage (preset
#                 asan) and the demo's Wayland end-to-end test in both presets: the part of
#                 scripts/test.sh that the machine's graphics stack can fail
#   --packages    instead of the demo: build the Debian packages in the root (scripts/build-debs.sh,
#                 with lintian), install them with apt in a second fresh root, build programs
#                 against them (tests/install/debs/installed_debs.sh), see a hint over Qt's designer
#                 through the plugins, then purge them and find nothing of them left
#   --debs DEBS   with --packages: take the packages in folder DEBS (scripts/build-debs.sh's
#                 build/deb) instead of building them in the root
#   --take PATH   copy PATH from the working tree over the clone, to check changes not committed yet
# Needs root and debootstrap.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$(pwd)

suite=bookworm
known_suites='bookworm trixie'
mirror=http://deb.debian.org/debian
security_mirror=http://deb.debian.org/debian-security
project=/root/lumatip
screenshot=build/demo-screenshot.png
png_magic='89504e470d0a1a0a'
# The build inside the root yields to other work on the machine.
build_niceness=10
# A program that has just ended can hold /dev for a moment; tries a second apart before a lazy unmount.
umount_tries=5

dir=""
fresh=false
reuse=false
run_tests=false
run_unit_e2e=false
run_wayland=false
run_packages=false
prebuilt_debs=""
take=()
declare -a report=()

usage() {
  sed -n '7,25s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

print_report() {
  [ ${#report[@]} -eq 0 ] || printf '%s\n' "${report[@]}"
}

# Ends the check with message $*, after the times and downloads measured so far.
die() {
  print_report
  echo "check-fresh-debian: $*" >&2
  exit 1
}

parse_args() {
  while [ $# -gt 0 ]; do
    case $1 in
      --fresh) fresh=true ;;
      --reuse) reuse=true ;;
      --test) run_tests=true ;;
      --unit-e2e) run_unit_e2e=true ;;
      --wayland) run_wayland=true ;;
      --packages) run_packages=true ;;
      --debs)
        [ $# -ge 2 ] || usage
        compgen -G "$2/*.deb" >/dev/null || die "--debs $2: no .deb files there"
        prebuilt_debs=$(cd "$2" && pwd)
        shift
        ;;
      --suite)
        [ $# -ge 2 ] || usage
        [[ " $known_suites " == *" $2 "* ]] || die "--suite $2: one of $known_suites"
        suite=$2
        shift
        ;;
      --take)
        [ $# -ge 2 ] || usage
        case /$2/ in //* | */./* | */../*) die "--take $2: give a path inside the checkout" ;; esac
        [ -e "$checkout/$2" ] || die "--take $2: no such file or folder in $checkout"
        take+=("$2")
        shift
        ;;
      -h | --help) usage ;;
      -*) usage ;;
      *) dir=$1 ;;
    esac
    shift
  done
  if $fresh && $reuse; then die "--fresh and --reuse exclude each other"; fi
  if $run_tests && { $run_unit_e2e || $run_wayland; }; then die "--test already runs what --unit-e2e and --wayland run"; fi
  if [ -n "$prebuilt_debs" ] && ! $run_packages; then die "--debs goes with --packages"; fi
  if $run_packages && { $run_tests || $run_unit_e2e || $run_wayland || $reuse; }; then
    die "--packages runs alone, in new roots"
  fi
  # Debian 12 keeps the folder it always had, so that its saved base is found again.
  if [ -z "$dir" ]; then
    if [ "$suite" = bookworm ]; then dir=build/fresh-debian; else dir=build/fresh-$suite; fi
  fi
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  root=$dir/root
  install_root=$dir/root-install
  base=$dir/base.tar
}

# Runs "$@" as step $1's work and keeps the time it took, above the lines the step added.
step() {
  local name=$1 start=$SECONDS mark=${#report[@]} line
  shift
  echo "=== $name"
  "$@"
  line=$(printf '%-44s %5d s' "$name" $((SECONDS - start)))
  report=("${report[@]:0:mark}" "$line" "${report[@]:mark}")
}

# A login's environment, without the caller's DISPLAY and the like.
root_env=(/usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

in_root() {
  chroot "$root" "${root_env[@]}" "$@"
}

# Runs shell command $1 in the project's clone inside the root, at a lower priority.
in_project() {
  nice -n "$build_niceness" chroot "$root" "${root_env[@]}" bash -c "cd $project && $1"
}

mounted_under_root() {
  findmnt -rn -o TARGET | grep -E "^$root(/|\$)" || true
}

mount_root() {
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  # A tmpfs of its own, so that nothing in the root writes into the host's /dev.
  mount -t tmpfs shm "$root/dev/shm"
}

unmount_one() {
  local try
  for ((try = 1; try < umount_tries; try++)); do
    umount "$1" 2>/dev/null && return 0
    sleep 1
  done
  umount --lazy "$1"
}

unmount_root() {
  local target
  [ -n "${root:-}" ] || return 0
  for target in dev/shm dev/pts dev sys proc; do
    if mountpoint -q "$root/$target"; then unmount_one "$root/$target"; fi
  done
}

remove_root() {
  [ -z "$(mounted_under_root)" ] || die "something is still mounted under $root; not removing it"
  rm -rf --one-file-system "$root"
}

# Size of the package files in the apt cache of root $1 (default: the root), in bytes.
apt_cache_bytes() {
  find "${1:-$root}/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -printf '%s\n' | awk '{s += $1} END {print s + 0}'
}

megabytes() {
  awk -v b="$1" 'BEGIN {printf "%.1f MB", b / 1e6}'
}

debootstrap_base() {
  local new=$dir/root.new
  rm -rf --one-file-system "$new"
  debootstrap --variant=minbase "$suite" "$new" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
    { tail -n 20 "$dir/debootstrap.log" >&2; die "debootstrap failed; log: $dir/debootstrap.log"; }
  report+=("  base system downloaded: $(megabytes "$(apt_cache_bytes "$new")")")
  remove_root
  mv "$new" "$root"
}

# Sources and name resolution as a fresh install has them; no services start inside the root.
configure_base() {
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security_mirror $suite-security main
EOF
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
}

install_git() {
  local log=$dir/base.log
  in_root apt-get clean
  { in_root apt-get update -q && in_root apt-get install -y -q --no-install-recommends git; } >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; die "installing git failed; log: $log"; }
  report+=("  git downloaded: $(megabytes "$(apt_cache_bytes)")")
  in_root apt-get clean
}

save_base() {
  tar -C "$root" -cf "$base.new" . && mv "$base.new" "$base"
}

restore_base() {
  remove_root
  mkdir -p "$root"
  tar -C "$root" -xpf "$base"
}

clone_project() {
  local bundle=$dir/head.bundle
  git -C "$checkout" bundle create "$bundle" HEAD 2>/dev/null || die "git bundle of $checkout's HEAD failed"
  cp "$bundle" "$root/root/head.bundle"
  if [ -d "$root$project/.git" ]; then
    in_root git -C "$project" fetch -q /root/head.bundle HEAD
    in_root git -C "$project" reset -q --hard FETCH_HEAD
  else
    in_root git -c advice.detachedHead=false clone -q /root/head.bundle "$project"
  fi
  echo "HEAD: $(in_root git -C "$project" log -1 --format='%h %s')"
  local path
  for path in "${take[@]}"; do
    echo "taking $path from the working tree"
    rm -rf "${root:?}$project/$path"
    mkdir -p "$(dirname "$root$project/$path")"
    cp -a "$checkout/$path" "$root$project/$path"
  done
}

run_demo() {
  rm -f "$root$project/$screenshot"
  if ! in_project scripts/run-demo.sh 2>&1 | tee "$dir/run-demo.log"; then
    die "FAILED: scripts/run-demo.sh ended with an error; its output: $dir/run-demo.log"
  fi
}

run_test_command() {
  local summary
  in_project scripts/test.sh >"$dir/test.log" 2>&1 || true
  summary=$(tail -n 1 "$dir/test.log")
  echo "scripts/test.sh: $summary (log: $dir/test.log)"
  [[ $summary =~ ^[0-9]+\ passed,\ 0\ failed$ ]] || die "FAILED: scripts/test.sh ended with \"$summary\"; log: $dir/test.log"
}

# scripts/setup.sh, then the rest of the preset default (scripts/run-demo.sh built the libraries and
# the demo) and its ctest: the unit tests, the end-to-end tests on Xvfb and weston, and the
# installed package's. The warnings are counted over both builds of this run.
run_unit_e2e_tests() {
  local log=$dir/unit-e2e.log summary warnings
  in_project "scripts/setup.sh && cmake --preset default &&
    cmake --build --preset default -j\$(nproc) && ctest --preset default" >"$log" 2>&1 || true
  warnings=$(cat "$dir/run-demo.log" "$log" | grep -c 'warning:' || true)
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  report+=("  compiler warnings in this run's builds: $warnings")
  report+=("  ctest: ${summary:-no summary}")
  echo "ctest --preset default: ${summary:-no summary} (log: $log)"
  [[ $summary =~ ^100%\ tests\ passed ]] || die "FAILED: the unit and end-to-end tests; log: $log"
}

# The Wayland tests as scripts/test.sh runs them: under the sanitizers (the hint window and the hint
# surface's contract natively on weston, the demo on weston with two outputs), and the demo's
# end-to-end test in the preset default, whose demo scripts/run-demo.sh built.
wayland_asan_targets="tst_hintwindow_wayland tst_hintsurface lumatip-demo"
wayland_asan_tests='^(tst_hintwindow_wayland|tst_hintsurface_wayland_.*|e2e_hint_wayland)$'
run_wayland_tests() {
  local log=$dir/wayland.log asan default
  in_project "scripts/setup.sh && cmake --preset asan &&
    cmake --build --preset asan -j\$(nproc) --target $wayland_asan_targets &&
    { ctest --preset asan -R '$wayland_asan_tests'; ctest --preset default -R '^e2e_hint_wayland\$'; }" >"$log" 2>&1 || true
  asan=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | sed -n 1p)
  default=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | sed -n 2p)
  report+=("  ctest --preset asan (Wayland): ${asan:-no summary}")
  report+=("  ctest --preset default (e2e_hint_wayland): ${default:-no summary}")
  echo "Wayland tests: asan: ${asan:-no summary}; default: ${default:-no summary} (log: $log)"
  [[ $asan =~ ^100%\ tests\ passed && $default =~ ^100%\ tests\ passed ]] ||
    die "FAILED: the Wayland tests; log: $log"
}

check_screenshot() {
  local file=$root$project/$screenshot
  [ -f "$file" ] || die "FAILED: no screenshot at $project/$screenshot"
  [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = "$png_magic" ] ||
    die "FAILED: $project/$screenshot is not a PNG"
  cp "$file" "$dir/demo-screenshot.png"
  echo "screenshot: $dir/demo-screenshot.png ($(file -b "$file" 2>/dev/null || echo PNG))"
}

# What scripts/setup.sh installed during the run; $1: the apt cache's size before it, in bytes.
report_downloads() {
  local need setup_time
  setup_time=$(sed -n 's/^setup: done after \([0-9]*\) s.*/\1/p' "$dir/run-demo.log" | tail -n 1)
  if [ -z "$setup_time" ]; then
    report+=("  scripts/setup.sh demo: nothing to install")
    return
  fi
  need=$(sed -n 's/^Need to get \([0-9.,]* [kMG]\?B\).*/\1/p' "$root$project/build/setup.log" | tail -n 1)
  report+=("  of which scripts/setup.sh demo: $setup_time s")
  report+=("  downloaded: ${need:-nothing} by apt's count; $(megabytes $(($(apt_cache_bytes) - $1))) of packages added to the apt cache")
}

# The Debian packages, built in the root from the clone with their build dependencies and lintian.
debs_dir=build/deb
build_packages() {
  local log=$dir/build-debs.log
  { in_root apt-get update -q && in_root apt-get install -y -q --no-install-recommends lintian; } >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; die "installing lintian failed; log: $log"; }
  if ! in_project "DEB_BUILD_OPTIONS='nocheck parallel=\$(nproc)' scripts/build-debs.sh --install-deps" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    die "FAILED: scripts/build-debs.sh; log: $log, $root$project/$debs_dir/build.log"
  fi
  cat "$log"
  rm -rf "$dir/debs"
  mkdir -p "$dir/debs"
  cp "$root$project/$debs_dir"/*.deb "$root$project/$debs_dir/lintian.log" "$dir/debs/"
  report+=("  $(grep '^lintian:' "$log")")
  report_package_sizes
}

report_package_sizes() {
  local deb
  for deb in "$dir/debs"/*.deb; do
    report+=("$(printf '    %-44s %6d kB, %6d kB installed' "$(basename "$deb")" $(($(stat -c %s "$deb") / 1000)) \
      "$(dpkg-deb -f "$deb" Installed-Size)")")
  done
}

take_packages() {
  rm -rf "$dir/debs"
  mkdir -p "$dir/debs"
  cp "$prebuilt_debs"/*.deb "$dir/debs/"
  report_package_sizes
}

# The names of the packages built, from their files.
package_names() {
  local deb
  for deb in "$dir/debs"/*.deb; do dpkg-deb -f "$deb" Package; done
}

# A second root from the saved base, with the packages and the downloads of the build root, so
# that apt fetches only what the build did not need.
prepare_install_root() {
  local build_root=$root
  unmount_root
  root=$install_root
  restore_base
  mkdir -p "$root/root/debs"
  cp "$dir/debs"/*.deb "$root/root/debs/"
  find "$build_root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives/" {} +
  mount_root
}

# What a user of the packages and the checks need beside them: a compiler, CMake, pkg-config,
# Xvfb with the X tools, a font, and Qt's designer as the unchanged Qt program.
install_tools="g++ make cmake pkgconf xvfb xauth xdotool x11-utils fonts-dejavu-core designer-qt6"
install_packages() {
  local log=$dir/install.log
  { in_root apt-get update -q &&
    in_root bash -c "cd /root/debs && apt-get install -y -q --no-install-recommends ./*.deb $install_tools"; } >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; die "apt-get install of the packages failed; log: $log"; }
  local name
  for name in $(package_names); do
    in_root dpkg-query -W -f='${Status}\n' "$name" | grep -qx 'install ok installed' || die "FAILED: $name is not installed"
  done
  echo "installed: $(package_names | tr '\n' ' ')"
}

use_packages() {
  in_project "tests/install/debs/installed_debs.sh /root/installed-debs" 2>&1 | tee "$dir/installed-debs.log" || true
  [ "$(tail -n 1 "$dir/installed-debs.log")" = PASS ] || die "FAILED: tests/install/debs/installed_debs.sh; log: $dir/installed-debs.log"
}

# Purges the packages and fails where a file of theirs, anything named after them, or their dpkg
# records remain.
purge_packages() {
  local names files left path
  names=$(package_names | tr '\n' ' ')
  # shellcheck disable=SC2086 # the names are words
  files=$(in_root dpkg -L $names | sort -u)
  # shellcheck disable=SC2086
  in_root apt-get remove --purge -y -q $names >"$dir/purge.log" 2>&1 ||
    { tail -n 20 "$dir/purge.log" >&2; die "apt-get remove --purge failed; log: $dir/purge.log"; }
  left=$(
    while read -r path; do
      if [ -e "$root$path" ] && [ ! -d "$root$path" ]; then echo "$path"; fi
    done <<<"$files"
    find "$root/usr" "$root/etc" "$root/var/lib/dpkg/info" -iname '*lumatip*' 2>/dev/null | sed "s|^$root||"
    in_root dpkg -l | awk '$2 ~ /lumatip/ {print "dpkg: " $1 " " $2}'
  )
  [ -z "$left" ] || die "FAILED: after the purge, left: $left"
  echo "purged: $names; nothing of theirs is left ($(wc -l <<<"$files") paths checked)"
}

run_packages_check() {
  mount_root
  step "git clone of HEAD" clone_project
  if [ -n "$prebuilt_debs" ]; then
    step "the packages of $prebuilt_debs" take_packages
  else
    step "build the packages (build-dep, dpkg-buildpackage, lintian)" build_packages
  fi
  step "a second root from the saved base" prepare_install_root
  step "git clone of HEAD into it" clone_project
  step "apt-get install ./*.deb and the tools" install_packages
  step "consumers, designer with the plugins" use_packages
  step "apt-get remove --purge" purge_packages
}

main() {
  parse_args "$@"
  [ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot, mount)"
  command -v debootstrap >/dev/null || die "debootstrap is missing (apt-get install debootstrap)"
  trap unmount_root EXIT
  trap 'exit 130' INT TERM
  unmount_root

  local total_start=$SECONDS
  if $reuse; then
    [ -x "$root/usr/bin/git" ] || die "no root to reuse in $root; run without --reuse first"
  elif $fresh || [ ! -f "$base" ]; then
    step "debootstrap --variant=minbase $suite" debootstrap_base
    configure_base
    mount_root
    step "apt-get install git" install_git
    unmount_root
    step "save the base (minbase + git)" save_base
  else
    step "a new root from the saved base (minbase + git)" restore_base
  fi

  if $run_packages; then
    run_packages_check
    echo "=== summary"
    print_report
    echo "total: $((SECONDS - total_start)) s; roots: $root, $dir/root"
    echo "passed ($suite): $([ -n "$prebuilt_debs" ] && echo "the packages of $prebuilt_debs" || echo "the packages built, lintian found no error, they") installed, programs built against them, a hint showed over designer, and they purged cleanly"
    return
  fi

  mount_root
  step "git clone of HEAD" clone_project
  local cache_before
  cache_before=$(apt_cache_bytes)
  step "scripts/run-demo.sh (as root, no DISPLAY)" run_demo
  report_downloads "$cache_before"
  check_screenshot
  if $run_tests; then step "scripts/test.sh" run_test_command; fi
  if $run_unit_e2e; then step "scripts/setup.sh, build, unit and e2e tests" run_unit_e2e_tests; fi
  if $run_wayland; then step "scripts/setup.sh, the Wayland tests (asan, default)" run_wayland_tests; fi

  echo "=== summary"
  print_report
  echo "total: $((SECONDS - total_start)) s; root: $root"
  echo "passed ($suite): the demo built and ran, and its screenshot is a PNG$($run_tests && echo "; scripts/test.sh passed")$($run_unit_e2e && echo "; the unit and end-to-end tests passed")$($run_wayland && echo "; the Wayland tests passed")"
}

main "$@"
