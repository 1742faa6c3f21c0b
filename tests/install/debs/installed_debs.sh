#!/usr/bin/env bash
# On a system where the Lumatip Debian packages are installed (scripts/check-fresh-debian.sh
# --packages runs it in a fresh root), checks them as their users meet them:
#   installed_debs.sh [WORK_DIR]
# - a program of the Qt face builds with find_package(Lumatip) (C++17, no class-library folder on
#   its compile line) and with pkg-config lumatip-hints, and runs;
# - the example examples/plain-qt builds against the component with find_package;
# - Qt's designer (designer-qt6), unchanged and with no QT_PLUGIN_PATH, shows a Lumatip hint
#   window (X11 class LumatipClass) on Xvfb with -style lumatip, and with
#   QT_QPA_GENERIC_PLUGINS=lumatip where the generic plugin is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
keep_work=1
source "$source_dir/tests/demo/e2e_lib.sh"
trap stop_all EXIT
unset QT_PLUGIN_PATH QT_STYLE_OVERRIDE QT_QPA_GENERIC_PLUGINS LUMATIP_BASE_STYLE

require_tools cmake c++ pkg-config Xvfb xdotool xwininfo
designer=/usr/lib/qt6/bin/designer
[ -x "$designer" ] || fail "$designer is missing (designer-qt6)"

# ---- consumers --------------------------------------------------------------------------------
cmake -S "$here" -B "$work/cmake" >"$work/cmake.log" 2>&1 || fail "configuring the find_package consumer: $(cat "$work/cmake.log")"
cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1 || fail "building the find_package consumer: $(cat "$work/cmake.log")"
compile_line=$(grep -m1 '"command"' "$work/cmake/compile_commands.json")
grep -q -- '-std=c++17' <<<"$compile_line" || fail "the consumer is not built as C++17: $compile_line"
if grep -q 'classlib' <<<"$compile_line"; then fail "the class library's folder is on the consumer's compile line: $compile_line"; fi
QT_QPA_PLATFORM=offscreen "$work/cmake/hints_consumer" || fail "the find_package consumer did not run"
echo "find_package(Lumatip): Lumatip::Hints builds in C++17 without the class library's headers, and runs"

# Qt's own pkg-config files leave -fPIC, which Qt asks of its programs, to the program.
pc_flags=$(pkg-config --cflags --libs lumatip-hints) || fail "pkg-config knows no lumatip-hints"
# shellcheck disable=SC2086 # the flags are words
c++ -std=c++17 -fPIC "$here/hints_consumer.cpp" -o "$work/hints_consumer_pc" $pc_flags ||
  fail "building with pkg-config lumatip-hints ($pc_flags)"
QT_QPA_PLATFORM=offscreen "$work/hints_consumer_pc" || fail "the pkg-config consumer did not run"
echo "pkg-config lumatip-hints: builds in C++17 and runs ($pc_flags)"

cmake -S "$source_dir/examples/plain-qt" -B "$work/example" >"$work/example.log" 2>&1 &&
  cmake --build "$work/example" >>"$work/example.log" 2>&1 ||
  fail "building examples/plain-qt against the component: $(cat "$work/example.log")"
echo "find_package(Lumatip): examples/plain-qt builds against Lumatip::Component"

# ---- an unchanged Qt program with the plugins ------------------------------------------------
toolbar_button="28 40"
away="1270 1010"

hint_up() {
  local id
  for id in $(xwininfo -root -tree | awk '/"LumatipClass"/ {print $1}'); do
    xwininfo -id "$id" | grep -q IsViewable && return 0
  done
  return 1
}

designer_window() {
  xdotool search --onlyvisible --name "Qt (Widgets )?Designer" 2>/dev/null | head -n 1
}

# Starts designer with the environment assignments "$@" and rests the mouse on its tool bar until a Lumatip
# hint window comes up; $1 names the way in.
expect_hint_in_designer() {
  local way=$1 window
  shift
  start_xvfb
  mkdir -p "$work/config/lumatip"
  printf 'showDelay=300\n' >"$work/config/lumatip/lumatip.conf"
  XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb env "$@" "$designer" "${designer_args[@]}" \
    >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for "$start_limit" designer_window >/dev/null || fail "$way: designer did not come up: $(cat "$work/program.log")"
  window=$(designer_window)
  # It lays itself out after it maps its window; no window manager gives it the focus, and Qt
  # shows tooltips in active windows only.
  sleep 2
  xdotool windowfocus --sync "$window"
  xdotool mousemove $away
  sleep 0.5
  xdotool mousemove $toolbar_button
  sleep 0.1
  xdotool mousemove $(($(cut -d' ' -f1 <<<"$toolbar_button") + 1)) "$(cut -d' ' -f2 <<<"$toolbar_button")"
  wait_for "$react_limit" hint_up || fail "$way: no Lumatip hint on designer's tool bar: $(cat "$work/program.log")"
  echo "$way: a Lumatip hint window (LumatipClass) over designer's tool bar, with no QT_PLUGIN_PATH"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# A form to open, so that designer shows its main window and no "New Form" dialog.
cat >"$work/form.ui" <<'UI'
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
 </widget>
</ui>
UI
designer_args=(-style lumatip "$work/form.ui")
expect_hint_in_designer "designer -style lumatip"
# Qt's own generic plugins share the folder: the package's list tells whether ours is there.
if dpkg -L qt6-lumatip-plugins | grep -q '/generic/liblumatipgeneric\.so$'; then
  designer_args=("$work/form.ui")
  expect_hint_in_designer "QT_QPA_GENERIC_PLUGINS=lumatip designer" QT_QPA_GENERIC_PLUGINS=lumatip
else
  echo "the generic plugin is not in qt6-lumatip-plugins: not checked"
fi
echo "PASS"
