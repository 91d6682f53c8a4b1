#!/usr/bin/python3
# Usage: atspi_drive.py WINDOW STEP...
# Drives the program through the accessibility bus (AT-SPI), as assistive
# technology can on any display server, also where no keyboard can be sent
# (a headless Wayland compositor). Waits up to 20 s for a visible window named
# WINDOW, then does each STEP in it:
#   type=LABEL=TEXT   puts TEXT into the field labelled LABEL
#   press=NAME        presses the button named NAME once it is enabled
#   text=LABEL=TEXT   checks that the field labelled LABEL holds TEXT
#   says=TEXT         checks that an object in the window is named TEXT
#   focused=LABEL     checks that the field labelled LABEL has the focus
# Exits 0 when every step was done, else says which was not and exits 1.
import sys
import time

import pyatspi
from gi.repository import GLib


def below(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for child in node:
        yield from below(child, depth + 1)


def window_named(caption):
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is not None and window.name == caption:
                return window
    return None


def field_labelled(window, label):
    for node in below(window):
        if node.getRole() == pyatspi.ROLE_TEXT and node.name == label:
            return node
    return None


def text_of(field):
    text = field.queryText()
    return text.getText(0, text.characterCount)


def do_step(window, step):
    kind, _, rest = step.partition("=")
    if kind == "type":
        label, _, value = rest.partition("=")
        field = field_labelled(window, label)
        return field is not None and field.queryEditableText().setTextContents(value)
    if kind == "press":
        for node in below(window):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == rest:
                if not node.getState().contains(pyatspi.STATE_ENABLED):
                    return False  # its window takes no input yet
                try:
                    node.queryAction().doAction(0)
                except GLib.GError:
                    pass  # the button's window closed before the answer came
                return True
        return False
    if kind == "text":
        label, _, value = rest.partition("=")
        field = field_labelled(window, label)
        return field is not None and text_of(field) == value
    if kind == "says":
        return any(node.name == rest for node in below(window))
    if kind == "focused":
        field = field_labelled(window, rest)
        return field is not None and field.getState().contains(pyatspi.STATE_FOCUSED)
    raise SystemExit(f"unknown step {step!r}")


def main():
    caption, steps = sys.argv[1], sys.argv[2:]
    deadline = time.monotonic() + 20
    pending = list(steps)
    while pending and time.monotonic() < deadline:
        window = window_named(caption)
        if window is not None and do_step(window, pending[0]):
            pending.pop(0)
            continue
        time.sleep(0.2)
    if pending:
        window = window_named(caption)
        heard = [node.name for node in below(window)] if window is not None else []
        print(f"in {caption!r}, not done: {pending[0]!r}; the window holds {heard!r}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
