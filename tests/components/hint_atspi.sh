#!/usr/bin/env bash
# Reads a shown hint through AT-SPI: a private D-Bus session bus, the accessibility bus on it, and
# the hint program on its own Xvfb display, checked by hint_atspi.py. Exit code 77 (skipped) where
# a tool is missing.
# usage: hint_atspi.sh HINT_SHOWER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
# pyatspi comes as a Debian package, for Debian's own Python (not one that PATH may find first).
python=/usr/bin/python3
# Tenths of a second to wait for the accessibility bus to take its name.
bus_wait_tenths=600

skip() {
  echo "SKIP: $1 is not installed (scripts/setup.sh installs it)"
  exit 77
}

for tool in dbus-run-session dbus-send xvfb-run; do
  command -v "$tool" >/dev/null || skip "$tool"
done
[ -x "$launcher" ] || skip "at-spi2-core"
[ -x "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi"

# First the private session bus, with this script again inside it.
if [ -z "${LUMATIP_ATSPI_BUS:-}" ]; then
  exec env LUMATIP_ATSPI_BUS=1 dbus-run-session -- "$0" "$@"
fi

"$launcher" --launch-immediately >/dev/null 2>&1 &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null || true' EXIT

bus_is_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq "$bus_wait_tenths"); do
  bus_is_up && break
  sleep 0.1
done
bus_is_up || { echo "FAIL: the accessibility bus did not start"; exit 1; }

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
xvfb-run -a -s "-screen 0 1024x768x24" "$python" "$here/hint_atspi.py" "$1"
