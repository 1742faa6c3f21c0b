#!/usr/bin/env bash
# Small Qt programs under the generic plugin and under the style plugin, on Xvfb:
#   genericplugin_programs_e2e.sh GUEST_PROGRAM GUEST_PROGRAM_HINTS PLUGIN_FOLDER E2E_LIB
# Each row is a program that treats its style its own way (tests/genericplugin/guest_program.cpp),
# run without a plugin and then through each door: QT_QPA_GENERIC_PLUGINS=lumatip, `-plugin
# lumatip`, `-style lumatip`, and the generic plugin and the style together. Through every door a
# widget program shows one Lumatip hint on its button and never Qt's tip, names the same style,
# palette and font as without the plugin, paints its window pixel for pixel as without it, and
# ends with 0; a program without widgets makes no hint engine, says nothing of the plugin and ends
# with 0. The generic plugin reads the settings file: hints switched off there leave Qt's tips.
# Skipped (exit code 77) where Xvfb is missing.
set -uo pipefail
guest=$1
guest_hints=$2
plugins=$3
source "$4"

require_tools Xvfb xdotool

work=$(mktemp -d)
trap stop_all EXIT
mkdir -p "$work/config/lumatip"
printf 'showDelay=150\n' >"$work/config/lumatip/lumatip.conf"
# A runtime folder of its own, so that Qt has nothing to say of a missing one.
mkdir -m 700 "$work/runtime"
export QT_PLUGIN_PATH=$plugins XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset QT_STYLE_OVERRIDE LUMATIP_BASE_STYLE QT_QPA_GENERIC_PLUGINS
# The warning a program with hints of its own hears when a plugin's hints join them.
shared_engine_warning="^lumatip: a second LumatipHints shares the program's one hint engine"

# Runs row $1 through door $2 ("none" for no plugin), output in $work/$1-$2.out and .err, the
# grab in $work/$1-$2.png; fails unless it ends with 0.
run_row() {
  local row=$1 door=$2 program=$guest code=0
  local base=$work/$row-$door
  local -a env=() args=()
  [ "$row" = own-hints ] && program=$guest_hints
  case $door in
    none) ;;
    generic) env=(QT_QPA_GENERIC_PLUGINS=lumatip) ;;
    generic-arg) args=(-plugin lumatip) ;;
    style) args=(-style lumatip) ;;
    generic+style) env=(QT_QPA_GENERIC_PLUGINS=lumatip) args=(-style lumatip) ;;
  esac
  env "${env[@]}" QT_QPA_PLATFORM=xcb "$program" "$row" --grab "$base.png" "${args[@]}" \
    >"$base.out" 2>"$base.err" || code=$?
  [ "$code" -eq 0 ] || fail "$row through $door: exit code $code: $(cat "$base.out" "$base.err")"
}

expect_line() {
  grep -qxF "$2" "$work/$1.out" || fail "$1: expected \"$2\"; it said: $(cat "$work/$1.out" "$work/$1.err")"
}

# What run $1 says of itself: its style, palette and font. Through door $2 "style" the style is
# the plugin's proxy over the program's: there its name stands for it.
looks() {
  local base_of_proxy='s/ base=.*//'
  case ${2:-} in *style) ;; *) base_of_proxy='' ;; esac
  grep -E '^(style|palette|font): ' "$work/$1.out" | sed "$base_of_proxy"
}

# Messages of the plugins in run $1 of row $2, but for the one a program with hints of its own
# is meant to hear.
plugin_messages() {
  if [ "$2" = own-hints ]; then
    grep '^lumatip:' "$work/$1.err" | grep -v "$shared_engine_warning"
  else
    grep '^lumatip:' "$work/$1.err"
  fi
}

start_xvfb

for row in own-style own-proxy style-later own-hints; do
  run_row "$row" none
  # Qt's tip, which the probe sees, but where the program makes its own hints; with a plugin,
  # one engine and one LumatipHints more than the program made.
  if [ "$row" = own-hints ]; then
    expect_line "$row-none" "hint: lumatip=1 qt=no"
    expect_line "$row-none" "objects: engines=1 faces=1"
    with_plugin="objects: engines=1 faces=2"
  else
    expect_line "$row-none" "hint: lumatip=0 qt=yes"
    expect_line "$row-none" "objects: engines=0 faces=0"
    with_plugin="objects: engines=1 faces=1"
  fi
  [ -s "$work/$row-none.png" ] || fail "$row: no grab of the window"
  for door in generic generic-arg style generic+style; do
    run_row "$row" "$door"
    expect_line "$row-$door" "hint: lumatip=1 qt=no"
    expect_line "$row-$door" "$with_plugin"
    [ "$(looks "$row-$door" "$door")" = "$(looks "$row-none" "$door")" ] ||
      fail "$row through $door: the program's look moved: $(diff <(looks "$row-none" "$door") <(looks "$row-$door" "$door"))"
    cmp -s "$work/$row-none.png" "$work/$row-$door.png" ||
      fail "$row through $door: the window does not paint as without the plugin"
    if plugin_messages "$row-$door" "$row"; then fail "$row through $door: messages from the plugin"; fi
    if [ "$row" = own-hints ]; then
      [ "$(grep -c "$shared_engine_warning" "$work/$row-$door.err")" -eq 1 ] ||
        fail "$row through $door: not one warning of the shared engine: $(cat "$work/$row-$door.err")"
    fi
  done
  echo "$row: one Lumatip hint and no Qt tip through every door; style, palette, font and grab as without ($(looks "$row-none" | sed -n 's/^style: //p'))"
done

for door in none generic generic-arg style generic+style; do
  run_row gui-only "$door"
  expect_line "gui-only-$door" "engines: 0"
  # Nothing from the plugins, nor Qt's word on a plugin that made nothing.
  if grep -Ei 'lumatip|plugin' "$work/gui-only-$door.err"; then
    fail "gui-only through $door spoke of the plugin"
  fi
done
echo "gui-only: no hint engine and not a word of the plugin through every door"

printf 'enabled=false\n' >"$work/config/lumatip/lumatip.conf"
run_row own-style generic
expect_line own-style-generic "hint: lumatip=0 qt=yes"
echo "settings file: enabled=false under the generic plugin leaves Qt's tips"
echo "PASS"
