#!/usr/bin/python3
"""A rename the notebook cannot store: the notebook file is moved away, a title typed in place
brings the program's message (no exception type), the row keeps the stored title; with the
file back, the next rename is stored and still there after a restart."""

import os

from journey import check, run, wait_until


def journey(d, args):
    notebook = d.start_with_notebook()
    d.note_row("Note")
    away = notebook.path + ".away"

    os.rename(notebook.path, away)
    d.rename_note("Note", "Lost title")
    box, message = d.message_box()
    d.screenshot("failed-save")
    check("Exception" not in message and "KestrinCore" not in message and "N11" not in message,
          f"the message names an exception type: {message!r}")
    check("moved or deleted" in message, f"the message does not say what failed: {message!r}")
    check("DELETE" not in message and "Commit error" not in message,
          f"the message shows the statement or the code: {message!r}")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)
    d.note_row("Note", timeout=10)
    os.rename(away, notebook.path)
    check("Lost title" not in notebook.titles(), "the failed rename was stored")

    d.rename_note("Note", "Kept title")
    wait_until(lambda: "Kept title" in notebook.titles(), "the next rename in the notebook",
               timeout=10)
    d.note_row("Kept title", timeout=10)
    d.exit_program()
    check("Kept title" in notebook.titles(), "the rename is gone after File > Exit")

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.note_row("Kept title")
    d.exit_program()


run(journey)
