#!/usr/bin/env python3
"""Reads a shown Lumatip hint through AT-SPI, as a screen reader does.

usage: hint_atspi.py HINT_SHOWER

Listens for tooltips that show, starts the hint program with a known header and body, and
checks that the show is announced for a node of role "tool tip" and that the desktop's tree
holds that node with the whole hint as its name. Exit code 77 where pyatspi is missing.
"""

import subprocess
import sys

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("SKIP: python3-pyatspi is not installed (scripts/setup.sh installs it)")
    sys.exit(77)

HEADER = "Save"
BODY = "Writes the document to disk for 10 \u20ac."
EXPECTED = HEADER + "\n" + BODY
ANNOUNCE_WAIT_MS = 30000
EXIT_WAIT_S = 60


def tooltips(node):
    """Every node of role tool tip under `node`."""
    if node is None:
        return
    if node.getRole() == pyatspi.ROLE_TOOL_TIP:
        yield node
    for child in node:
        yield from tooltips(child)


def describe(node, depth=0):
    if node is None:
        return ""
    lines = ["  " * depth + f"{node.getRoleName()}: {node.name!r}"]
    lines += [describe(child, depth + 1) for child in node]
    return "\n".join(lines)


def main():
    shower = sys.argv[1]
    announced = []

    def on_showing(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_TOOL_TIP:
            announced.append(event.source.name)
            pyatspi.Registry.stop()

    def on_timeout():
        pyatspi.Registry.stop()
        return False

    # Listening first: the program learns of the listener from the registry as it starts.
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    program = subprocess.Popen([shower, "\u2022" + HEADER + "\u2022" + BODY],
                               stdin=subprocess.PIPE)
    GLib.timeout_add(ANNOUNCE_WAIT_MS, on_timeout)
    pyatspi.Registry.start()

    failures = []
    if EXPECTED not in announced:
        failures.append(f"no tooltip {EXPECTED!r} was announced as showing; announced: {announced}")
    desktop = pyatspi.Registry.getDesktop(0)
    names = [tip.name for tip in tooltips(desktop)]
    if EXPECTED not in names:
        failures.append(f"no tool tip node named {EXPECTED!r}; tool tips: {names}\n"
                        + describe(desktop))

    program.stdin.close()
    try:
        status = program.wait(timeout=EXIT_WAIT_S)
    except subprocess.TimeoutExpired:
        program.kill()
        status = program.wait()
    if status != 0:
        failures.append(f"the hint program ended with {status}")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"PASS: the tooltip {EXPECTED!r} is announced and in the tree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
