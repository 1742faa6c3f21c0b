#!/usr/bin/env bash
# A program in another IPC namespace than its X server, as in a container that shares the host's
# X socket, while the server's namespace holds segments with the ids the program's segments get
# (both namespaces are new, so both count from 0). The hint must show its own pixels; by id the
# server would attach the planted segment, which the second run shows (so the planting worked).
# Skipped (exit code 77) where unshare or Xvfb is missing or new IPC namespaces are not allowed.
set -uo pipefail
probe=${1:?usage: shm_namespace.sh <shm_namespace_probe>}
command -v unshare >/dev/null && command -v Xvfb >/dev/null || exit 77
namespace=(unshare --ipc)
if ! "${namespace[@]}" true 2>/dev/null; then
    namespace=(unshare --user --map-root-user --ipc)
    "${namespace[@]}" true 2>/dev/null || exit 77
fi

work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
"${namespace[@]}" sh -c '"$1" plant >"$2/planted" && exec Xvfb -displayfd 3 -nolisten tcp \
    -screen 0 320x240x24 3>"$2/display"' sh "$probe" "$work" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
echo "planted segments $(cat "$work/planted")beside the server on :$(cat "$work/display")"

run() {
    DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb "${namespace[@]}" "$probe" show "$1"
}
failed=0
run best; status=$?
[ "$status" -eq 0 ] || { echo "FAIL: by descriptor the hint did not show its own pixels ($status)"; failed=1; }
run id; status=$?
[ "$status" -eq 3 ] || { echo "FAIL: by id the planted segment did not show ($status): the test proves nothing"; failed=1; }
[ "$failed" -eq 0 ] && echo "PASS: the hint shows its own pixels across IPC namespaces"
exit "$failed"
