#!/usr/bin/env bash
# Tries Lumatip hints in KDE programs from Debian 13 (trixie) in a root of their own: dolphin and
# kwrite, installed with --no-install-recommends, each started under dbus-run-session on Xvfb
# without and with the generic plugin (QT_QPA_GENERIC_PLUGINS=lumatip), in two environments:
#   bare    no platform theme named, no desktop named;
#   plasma  plasma-integration's platform theme (QT_QPA_PLATFORMTHEME=kde, XDG_CURRENT_DESKTOP=KDE).
# On each tool bar button it rests the mouse and records whether a Lumatip hint maps, its text (the
# plugin's debug line), whether Qt's own tip maps; then presses Shift with the hint up and records
# the text again. It keeps screenshots of the window at rest and with a hint, without and with the
# plugin, side by side, and counts the pixels the plugin changed at rest. Prints a table.
#
# Usage: scripts/check-kde-programs.sh [--fresh] [--prepare] [--take PATH]... [DIR]
#   DIR           holds the root, its base and the results; default build/kde-trixie
#   --fresh       make the root again from the base (DIR/base.tar, else the one that
#                 scripts/check-fresh-debian.sh --suite trixie saved, else debootstrap)
#   --prepare     only make the root and install the packages
#   --take PATH   copy PATH from the working tree over the clone, to check changes not committed yet
# Needs root (chroot, mount) and, without a saved base, debootstrap.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$(pwd)

suite=trixie
mirror=http://deb.debian.org/debian
security_mirror=http://deb.debian.org/debian-security
project=/root/lumatip
results_in_root=/home/kde/results
user=kde
# The build inside the root yields to other work on the machine.
build_niceness=15
umount_tries=5
# The programs and what the build needs (scripts/setup.sh's demo set, without Wayland and the
# compositor); plasma-integration stays installed, and only the plasma environment names it.
packages=(
  dolphin kwrite plasma-integration kde-style-breeze
  xvfb xauth xdotool x11-utils imagemagick dbus dbus-bin dbus-daemon
  cmake ninja-build g++ pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libxcb1-dev libxcb-shm0-dev
  libxcb-shape0-dev fonts-noto-core fontconfig
)
plugin_targets="lumatipgeneric lumatipstyle"

usage() {
  sed -n '12,18s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

die() {
  echo "check-kde-programs: $*" >&2
  exit 1
}

# ---- outside the root -------------------------------------------------------------------------

parse_args() {
  dir=""
  fresh=false
  prepare_only=false
  take=()
  while [ $# -gt 0 ]; do
    case $1 in
      --fresh) fresh=true ;;
      --prepare) prepare_only=true ;;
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
  dir=${dir:-build/kde-$suite}
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  root=$dir/root
}

root_env=(/usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

in_root() {
  nice -n "$build_niceness" chroot "$root" "${root_env[@]}" "$@"
}

mount_root() {
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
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

# A minbase root with git: a saved one where there is one, else debootstrap's.
make_base_root() {
  local base
  [ -z "$(findmnt -rn -o TARGET | grep -E "^$root(/|\$)" || true)" ] || die "something is mounted under $root"
  rm -rf --one-file-system "$root"
  mkdir -p "$root"
  for base in "$dir/base.tar" "$checkout/build/fresh-$suite/base.tar"; do
    if [ -f "$base" ]; then
      echo "unpacking $base"
      tar -C "$root" -xpf "$base"
      return
    fi
  done
  command -v debootstrap >/dev/null || die "no saved base and no debootstrap (apt-get install debootstrap)"
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
    die "debootstrap failed; log: $dir/debootstrap.log"
}

configure_root() {
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security_mirror $suite-security main
EOF
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
}

install_packages() {
  local log=$dir/install.log
  echo "installing ${packages[*]} (--no-install-recommends); apt's output goes to $log"
  { in_root apt-get update -q && in_root apt-get install -y -q --no-install-recommends "${packages[@]}"; } >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; die "apt-get install failed; log: $log"; }
  grep -E '^Need to get' "$log" | tail -n 1 || true
  in_root apt-get clean
  in_root id -u "$user" >/dev/null 2>&1 || in_root useradd --create-home --shell /bin/bash "$user"
}

root_ready() {
  [ -x "$root/usr/bin/dolphin" ] && [ -x "$root/usr/bin/kwrite" ] && in_root id -u "$user" >/dev/null 2>&1
}

clone_project() {
  local bundle=$dir/head.bundle path
  git -C "$checkout" bundle create "$bundle" HEAD 2>/dev/null || die "git bundle of $checkout's HEAD failed"
  cp "$bundle" "$root/root/head.bundle"
  if [ -d "$root$project/.git" ]; then
    in_root git -C "$project" fetch -q /root/head.bundle HEAD
    in_root git -C "$project" reset -q --hard FETCH_HEAD
  else
    in_root git -c advice.detachedHead=false clone -q /root/head.bundle "$project"
  fi
  echo "HEAD: $(in_root git -C "$project" log -1 --format='%h %s')"
  for path in "${take[@]}"; do
    echo "taking $path from the working tree"
    rm -rf "${root:?}$project/$path"
    mkdir -p "$(dirname "$root$project/$path")"
    cp -a "$checkout/$path" "$root$project/$path"
  done
}

build_plugins() {
  local log=$dir/build.log
  echo "building $plugin_targets (preset default, -j1, nice $build_niceness); log: $log"
  in_root bash -c "cd $project && cmake --preset default && cmake --build --preset default -j1 --target $plugin_targets" >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; die "the build failed; log: $log"; }
  # The programs run as the user, who reads the plugins from a folder of its own.
  rm -rf "$root/home/$user/plugins"
  cp -a "$root$project/build/default/plugins" "$root/home/$user/plugins"
  cp "$root$project/scripts/check-kde-programs.sh" "$root$project/tests/demo/e2e_lib.sh" "$root/home/$user/"
  in_root chown -R "$user:$user" "/home/$user"
}

run_programs() {
  rm -rf "$root$results_in_root"
  in_root runuser -u "$user" -- env HOME=/home/$user bash /home/$user/check-kde-programs.sh \
    --inside /home/$user/plugins "$results_in_root" || die "the run in the root failed"
  rm -rf "$dir/results"
  cp -a "$root$results_in_root" "$dir/results"
  echo "=== results in $dir/results"
  cat "$dir/results/table.txt"
}

outside_main() {
  parse_args "$@"
  [ "$(id -u)" -eq 0 ] || die "needs root (chroot, mount)"
  trap unmount_root EXIT
  trap 'exit 130' INT TERM
  unmount_root
  if $fresh || [ ! -x "$root/usr/bin/apt-get" ]; then
    make_base_root
    configure_root
  fi
  mount_root
  root_ready || install_packages
  $prepare_only && { echo "the root is ready: $root"; return; }
  clone_project
  build_plugins
  run_programs
}

# ---- inside the root, as the user -------------------------------------------------------------

# Tool bar buttons to rest on, as "x y" in the window of program $2 in environment $1, which Xvfb
# without a window manager puts at the screen's top left. The platform theme changes the tool
# bars: text beside icons without it, icons alone in dolphin with it.
buttons_of() {
  case $1-$2 in
    bare-dolphin) echo "30 23" "180 23" "590 23" "640 23" ;;
    plasma-dolphin) echo "30 23" "118 23" "660 23" ;;
    bare-kwrite) echo "28 49" "80 49" ;;
    plasma-kwrite) echo "54 53" "135 53" ;;
  esac
}
# Shift's answer (a new showText) comes at once; this is how long it is given.
shift_wait_tenths=20
away_x=1270
away_y=1010

hint_windows() {
  xwininfo -root -children | awk '/"LumatipClass"/ {print $1}'
}

viewable() {
  [[ $(xwininfo -id "$1" 2>/dev/null) == *IsViewable* ]]
}

lumatip_up() {
  local id
  for id in $(hint_windows); do viewable "$id" && return 0; done
  return 1
}

# Qt's tip: a mapped window of tooltip type that is not a Lumatip hint.
qt_tip_up() {
  local id
  for id in $(xwininfo -root -children | awk '/^ +0x/ && !/"LumatipClass"/ {print $1}'); do
    viewable "$id" || continue
    [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_NET_WM_WINDOW_TYPE_TOOLTIP* ]] && return 0
  done
  return 1
}

any_tip_up() {
  lumatip_up || qt_tip_up
}

no_tip_up() {
  ! any_tip_up
}

mapped_windows() {
  local id
  for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    if viewable "$id"; then echo "$id"; fi
  done
}

# What is mapped besides the program's windows at rest: "lumatip" for a hint, else the window's type
# (TOOLTIP for Qt's tip; KDE's longer text after Shift comes as a what's-this popup, NORMAL).
mapped_kinds() {
  local id kind kinds=()
  for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    [[ " $at_rest " == *" $id "* ]] && continue
    viewable "$id" || continue
    if [[ $(xprop -id "$id" WM_CLASS 2>/dev/null) == *'"LumatipClass"'* ]]; then
      kinds+=(lumatip)
    else
      kind=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/.*_NET_WM_WINDOW_TYPE_\([A-Z_]*\).*/\1/p')
      kinds+=("${kind:-untyped}")
    fi
  done
  local IFS=,
  echo "${kinds[*]:-none}"
}

# The text of the last hint the plugin logged after line $1 of the program's log.
logged_text() {
  tail -n +"$(($1 + 1))" "$work/program.log" | sed -n 's/^.*hint shown: header "\(.*\)" text "\(.*\)"$/\2/p' | tail -n 1
}

log_lines() {
  wc -l <"$work/program.log"
}

main_window() {
  xdotool search --onlyvisible --class "$program" 2>/dev/null | head -n 1
}

main_window_up() {
  [ -n "$(main_window)" ]
}

# Starts $program under dbus-run-session with the environment's variables and the plugin or not.
start_kde_program() {
  window=""
  local vars=(QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="lumatip.debug=true" XDG_RUNTIME_DIR="$work/runtime")
  [ "$environment" = plasma ] && vars+=(QT_QPA_PLATFORMTHEME=kde XDG_CURRENT_DESKTOP=KDE)
  [ "$plugin" = on ] && vars+=(QT_QPA_GENERIC_PLUGINS=lumatip QT_PLUGIN_PATH="$plugins")
  env "${vars[@]}" dbus-run-session -- "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for "$start_limit" main_window_up || return 1
  # It lays itself out after it maps its window, and may map another first.
  sleep 3
  window=$(main_window)
  # No window manager gives it the focus; Qt shows tooltips in active windows only.
  xdotool windowfocus --sync "$window"
  sleep 1
  at_rest=$(mapped_windows | tr '\n' ' ')
  return 0
}

session_gone() {
  ! kill -0 "$program_pid" 2>/dev/null
}

# Quits the program as a user would; dbus-run-session then ends its bus. What is left after the
# wait (the program and the bus are dbus-run-session's children) is ended.
stop_kde_program() {
  [ -n "$program_pid" ] || return 0
  [ -n "${window:-}" ] && xdotool windowfocus "$window" key ctrl+q
  if ! wait_for "$exit_limit" session_gone; then
    pkill -P "$program_pid"
    kill "$program_pid" 2>/dev/null
  fi
  wait "$program_pid" 2>/dev/null
  program_pid=""
}

# Rests on button $1 ("x y"), records what shows, presses Shift and records the text again.
try_button() {
  local point mark lumatip=no qt=no text="-" shifted="-" after=-
  read -ra point <<<"$1"
  xdotool mousemove "$away_x" "$away_y"
  wait_for "$react_limit" no_tip_up || true
  mark=$(log_lines)
  xdotool mousemove "${point[0]}" "${point[1]}"
  sleep 0.1
  xdotool mousemove "$((point[0] + 1))" "${point[1]}"
  wait_for 50 any_tip_up || true
  lumatip_up && lumatip=yes
  qt_tip_up && qt=yes
  [ "$plugin" = on ] && text=$(logged_text "$mark")
  screenshot "$out/$row-hint$2.png"
  if [ "$lumatip" = yes ] || [ "$qt" = yes ]; then
    mark=$(log_lines)
    xdotool key shift
    sleep "$((shift_wait_tenths / 10))"
    after=$(mapped_kinds)
    [ "$plugin" = on ] && shifted=$(logged_text "$mark")
    screenshot "$out/$row-shift$2.png"
    # Esc closes what Shift opened and the tip, as it does for a user.
    xdotool key Escape
  fi
  printf '%-7s %-7s %-3s %-7s %-4s %-6s %-16s %s => %s\n' "$environment" "$program" "$plugin" "$1" \
    "$lumatip" "$qt" "$after" "${text:-(none)}" "${shifted:-(none)}" >>"$out/table.txt"
}

run_row() {
  local buttons i
  row=$environment-$program-$plugin
  read -ra buttons <<<"$(buttons_of "$environment" "$program")"
  # The window at rest has no button under the mouse.
  xdotool mousemove "$away_x" "$away_y"
  if ! start_kde_program; then
    echo "$environment $program $plugin: no window came up; its log: $out/$row.log" >>"$out/table.txt"
    cp "$work/program.log" "$out/$row.log"
    stop_kde_program
    return
  fi
  import -window "$window" "$out/$row-rest.png"
  for ((i = 0; i < ${#buttons[@]} / 2; i++)); do
    try_button "${buttons[2 * i]} ${buttons[2 * i + 1]}" "$i"
  done
  cp "$work/program.log" "$out/$row.log"
  stop_kde_program
}

# The window at rest without and with the plugin, and with the first hint up, side by side; and
# the pixels of the window at rest that differ.
compare_rows() {
  local base=$environment-$program differ
  convert "$out/$base-off-rest.png" "$out/$base-on-rest.png" +append "$out/$base-rest-side-by-side.png"
  convert "$out/$base-off-hint0.png" "$out/$base-on-hint0.png" +append "$out/$base-hint-side-by-side.png"
  differ=$(compare -metric AE "$out/$base-off-rest.png" "$out/$base-on-rest.png" null: 2>&1 || true)
  echo "$environment $program: pixels of the window at rest that differ with the plugin: $differ" >>"$out/looks.txt"
}

inside_main() {
  plugins=$1
  out=$2
  # One program that misbehaves leaves its row short, not the table.
  set +e
  mkdir -p "$out"
  work=$(mktemp -d)
  mkdir -m 700 "$work/runtime"
  # shellcheck source=tests/demo/e2e_lib.sh
  source "$(dirname "$0")/e2e_lib.sh"
  program_pid=""
  trap 'stop_kde_program; stop_all' EXIT
  printf '%-7s %-7s %-3s %-7s %-4s %-6s %-16s %s\n' env program plg button hint qt-tip "after Shift" \
    "hint text => after Shift" >"$out/table.txt"
  : >"$out/looks.txt"
  start_xvfb
  for environment in bare plasma; do
    for program in dolphin kwrite; do
      for plugin in off on; do run_row; done
      compare_rows
    done
  done
  cat "$out/looks.txt" >>"$out/table.txt"
}

if [ "${1:-}" = --inside ]; then
  [ $# -eq 3 ] || usage
  inside_main "$2" "$3"
else
  outside_main "$@"
fi
