#!/usr/bin/python3
# Usage: heard_in_box.py CAPTION TEXT
# Looks on the accessibility bus (AT-SPI) for a window named CAPTION and for
# an object inside it whose name is exactly TEXT, as a screen reader would
# read it; waits up to 20 s for it. Exits 0 when heard, else prints what the
# window said and exits 1.
import sys
import time

import pyatspi


def names_below(node, depth=0):
    if node is None or depth > 12:
        return
    yield node.name
    for child in node:
        yield from names_below(child, depth + 1)


def windows_named(caption):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == caption:
                yield window


def main():
    caption, text = sys.argv[1], sys.argv[2]
    heard = []
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        heard = [name for window in windows_named(caption) for name in names_below(window)]
        if text in heard:
            return 0
        time.sleep(0.2)
    print(f"{caption!r} said: {heard!r}", file=sys.stderr)
    return 1


sys.exit(main())
