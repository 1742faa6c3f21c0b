#!/usr/bin/env bash
# Real Qt 6 programs from Debian that this project did not write, with the style plugin, on Xvfb:
#   styleplugin_programs_e2e.sh PLUGIN_FOLDER E2E_LIB
# Qt's designer (designer-qt6) and linguist (linguist-qt6) started with `-style lumatip` show
# Lumatip hints on their tool bars and in their item views; Esc hides one; their menus open and
# close; typing reaches the field it is typed into (a renamed form that designer saves), the focus
# stays with the program's window, and each ends with 0 on Ctrl+Q. Neither program sets its
# menus to show tooltips, so Qt shows none there and neither does the plugin; the hints in menus
# are checked with the plain program (styleplugin_plain). Skipped (exit code 77) where a program
# or an X tool is missing.
set -uo pipefail
plugins=$1
source "$2"

designer=/usr/lib/qt6/bin/designer
linguist=/usr/lib/qt6/bin/linguist
require_tools Xvfb xdotool xwininfo import
for tool in "$designer" "$linguist"; do
  [ -x "$tool" ] || { echo "SKIP: $tool is missing (designer-qt6, linguist-qt6)"; exit 77; }
done

work=$(mktemp -d)
trap stop_all EXIT
# LUMATIP_E2E_SHOTS: a folder to keep the screenshots in.
shots=${LUMATIP_E2E_SHOTS:-$work}
mkdir -p "$work/config/lumatip" "$shots"
printf 'showDelay=300\n' >"$work/config/lumatip/lumatip.conf"
export QT_PLUGIN_PATH=$plugins XDG_CONFIG_HOME=$work/config
unset QT_STYLE_OVERRIDE LUMATIP_BASE_STYLE

# Places on the screen, in the programs' first layout on a 1280x1024 Xvfb without a window manager.
toolbar_button="28 40"
designer_widget_box_item="70 333"
designer_property_name="440 398"
designer_property_value="560 398"
linguist_strings_item="400 130"
file_menu="16 10"
first_menu_entry="40 40"
away="1270 1010"
# Right of the value's text, within its cell.
value_cell_probe=120

# True while a hint window (X11 class LumatipClass) is mapped.
hint_up() {
  local id
  for id in $(xwininfo -root -tree | awk '/"LumatipClass"/ {print $1}'); do
    xwininfo -id "$id" | grep -q IsViewable && return 0
  done
  return 1
}

hint_gone() {
  ! hint_up
}

focused_window() {
  xdotool getwindowfocus 2>/dev/null
}

# Rests the mouse at $1 $2 and fails unless a hint comes up; $3 names the place.
expect_hint_at() {
  xdotool mousemove $away
  wait_for "$react_limit" hint_gone || fail "$3: a hint stays up away from it"
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool mousemove "$(($1 + 1))" "$2"
  wait_for "$react_limit" hint_up || fail "$3: no Lumatip hint"
  screenshot "$shots/$name-${3// /-}.png"
  [ "$(focused_window)" = "$main_window" ] || fail "$3: the hint took the focus"
  echo "$name: a Lumatip hint on the $3"
}

# Starts program "$@" with the plugin and waits for its main window, named $name.
start_with_plugin() {
  start_program "$@" -style lumatip
  wait_for "$start_limit" main_window_up || fail "$name did not come up: $(cat "$work/program.log")"
  main_window=$(window_named_like "$title")
  # It lays itself out and opens the file after it maps its window.
  sleep 2
  # No window manager gives it the focus; Qt shows tooltips in active windows only.
  xdotool windowfocus --sync "$main_window"
  sleep 1
}

window_named_like() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

main_window_up() {
  [ -n "$(window_named_like "$title")" ]
}

expect_menu_opens_and_closes() {
  xdotool mousemove $file_menu click 1
  sleep 0.5
  xdotool mousemove $first_menu_entry
  sleep 1
  if hint_up; then fail "a hint in a menu that shows no tooltips"; fi
  xdotool key Escape
  sleep 0.3
  xdotool key Escape
  echo "$name: the File menu opens and closes"
}

quit_with_zero() {
  xdotool key ctrl+q
  expect_clean_exit "Ctrl+Q"
  grep -q "^lumatip:" "$work/program.log" && fail "$name: messages from the plugin: $(cat "$work/program.log")"
  echo "$name: ended with 0 on Ctrl+Q"
}

start_xvfb

# ---- designer, with a small form ------------------------------------------------------------------
name=designer
# Qt 6.7 renamed the program "Qt Widgets Designer".
title="Qt (Widgets )?Designer"
cat >"$work/form.ui" <<'UI'
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <property name="windowTitle"><string>Form</string></property>
 </widget>
</ui>
UI
start_with_plugin "$designer" "$work/form.ui"
expect_hint_at $toolbar_button "tool bar"
expect_hint_at $designer_widget_box_item "widget box"
expect_hint_at $designer_property_name "property editor"

# Esc hides the hint and goes on to the program.
xdotool key Escape
wait_within "$gone_limit" hint_gone || fail "Esc left the hint up"
echo "designer: Esc hides the hint"

expect_menu_opens_and_closes

# Typing: the form's objectName, renamed in the property editor with a hint up, saved by designer.
xdotool mousemove $designer_property_value
wait_for "$react_limit" hint_up || fail "no hint on the property's value"
# The editor opens on the value with a background of its own: typing waits for it.
read -r value_x value_y <<<"$designer_property_value"
cell_colour() {
  screenshot "$work/cell.png"
  pixel_of "$work/cell.png" $((value_x + value_cell_probe)) "$value_y"
}
cell_before=$(cell_colour)
editor_open() { [ "$(cell_colour)" != "$cell_before" ]; }
xdotool click --repeat 2 1
wait_for "$react_limit" editor_open || fail "no editor opened on the property's value"
echo "designer: an editor opened on the value (its cell from $cell_before to $(cell_colour))"
xdotool key ctrl+a
xdotool type --delay 30 "renamedForm"
xdotool key Return
screenshot "$shots/$name-typed.png"
xdotool key ctrl+s
wait_for "$react_limit" grep -q 'name="renamedForm"' "$work/form.ui" || fail "designer did not save what was typed"
[ "$(focused_window)" = "$main_window" ] || fail "designer lost the focus"
echo "designer: typed \"renamedForm\" into the property editor and saved it"
quit_with_zero

# ---- linguist, with a small translation -----------------------------------------------------------
# On a display of its own: on the one designer had just left, linguist ended by itself (exit
# code 0) right after it showed its window.
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
start_xvfb
name=linguist
title="Qt Linguist"
cat >"$work/demo.ts" <<'TS'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the document</source>
        <translation>Dokument speichern</translation>
    </message>
</context>
</TS>
TS
start_with_plugin "$linguist" "$work/demo.ts"
expect_hint_at $toolbar_button "tool bar"
expect_hint_at $linguist_strings_item "strings view"
xdotool key Escape
wait_within "$gone_limit" hint_gone || fail "Esc left the hint up"
echo "linguist: Esc hides the hint"
expect_menu_opens_and_closes
quit_with_zero
echo "PASS"
