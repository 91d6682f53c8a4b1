#!/usr/bin/python3
# Usage: asks_every_offset.py FIELD TEXT
# Finds the field named FIELD on the accessibility bus (AT-SPI) and waits up
# to 20 s until it holds TEXT; then asks it, as a screen reader reading by
# character, word, sentence and line does, for the text at, before and after
# every offset from -1 to past the end, for every boundary. Exits 1 when a
# call fails, takes over 100 ms or gives a piece that is not the text between
# its offsets; then checks that the field still answers.
import sys
import time

import pyatspi

LIMIT = 0.1
BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}


def objects_below(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for child in node:
        yield from objects_below(child, depth + 1)


def field_named(name):
    for app in pyatspi.Registry.getDesktop(0):
        for node in objects_below(app):
            if node.getRoleName() == "text" and node.name == name:
                return node
    return None


def field_holding(name, text):
    deadline = time.monotonic() + 20
    held = None
    while time.monotonic() < deadline:
        field = field_named(name)
        if field is not None:
            held = field.queryText().getText(0, -1)
            if held == text:
                return field.queryText()
        time.sleep(0.2)
    sys.exit(f"FAIL: the field {name!r} held {held!r}, not {text!r}")


def ask(query, offset, boundary):
    started = time.monotonic()
    answer = query(offset, boundary)
    return answer, time.monotonic() - started


def main():
    name, text = sys.argv[1], sys.argv[2]
    # A call that never returns fails the test in seconds, not minutes.
    pyatspi.setTimeout(3000, 3000)
    field = field_holding(name, text)
    queries = {"at": field.getTextAtOffset, "before": field.getTextBeforeOffset, "after": field.getTextAfterOffset}
    slowest = (0.0, "")
    calls = 0
    for offset in range(-1, len(text) + 2):
        for boundary_name, boundary in BOUNDARIES.items():
            for query_name, query in queries.items():
                asked = f"text {query_name} offset {offset} of {len(text)} by {boundary_name}"
                try:
                    (piece, start, end), took = ask(query, offset, boundary)
                except Exception as error:  # a timeout or a broken reply
                    sys.exit(f"FAIL: {asked}: {error}")
                calls += 1
                slowest = max(slowest, (took, asked))
                if start >= 0 and text[start:end] != piece:
                    sys.exit(f"FAIL: {asked} gave {piece!r} at {start}-{end}")
    if slowest[0] > LIMIT:
        sys.exit(f"FAIL: {slowest[1]} took {slowest[0] * 1000:.0f} ms")
    if field.getText(0, -1) != text or field_named(name) is None:
        sys.exit("FAIL: the field no longer answers after the queries")
    print(f"{calls} queries of {len(text)} characters, the slowest {slowest[0] * 1000:.1f} ms ({slowest[1]})")
    return 0


sys.exit(main())
