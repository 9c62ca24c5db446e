#!/usr/bin/python3
"""Typing in bursts with pauses, then File > Exit and a new start: every piece is stored, and
the program comes back on the same note."""

import time

from journey import check, run, wait_until

PIECES = ["aaa", "bbb", "ccc"]


def shows_all_pieces(text):
    return all(piece in text for piece in PIECES)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()

    d.click(d.editor())
    for piece in PIECES:
        d.type(" " + piece)
        time.sleep(3)
    wait_until(lambda: shows_all_pieces(d.editor_text()), "the typed text on the screen")
    d.screenshot("typed")
    d.exit_program()
    stored = notebook.text_of("Note")
    check(stored is not None and shows_all_pieces(stored), f"the notebook holds {stored!r}")

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    wait_until(lambda: shows_all_pieces(d.editor_text()), "the typed text in the editor", timeout=20)
    d.screenshot("after-restart")
    d.exit_program()


run(journey)
