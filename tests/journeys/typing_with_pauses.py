#!/usr/bin/python3
"""Typing in bursts with pauses, then File > Exit and a new start: every piece is stored, and
the program comes back on the same note."""

import time

from journey import check, known_fault, run, wait_until

PIECES = [" aaa", " bbb", " ccc"]


def journey(d, args):
    notebook = d.start_with_notebook()
    editor = d.editor()
    d.click(editor)
    for piece in PIECES:
        d.type(piece)
        time.sleep(3)
    d.screenshot("typed")
    d.exit_program()

    with known_fault("W111", "text typed after pauses is stored"):
        stored = notebook.content_of("Note")
        check(stored is not None and all(p.strip() in stored for p in PIECES),
              f"the notebook holds {stored!r}")

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.editor()
    d.screenshot("after-restart")
    with known_fault("W111", "the editor shows the typed text after a restart"):
        shown = wait_until(lambda: all(p.strip() in d.editor().text() for p in PIECES) and
                           d.editor().text(), "the typed text in the editor", timeout=20)
    d.exit_program()


run(journey)
