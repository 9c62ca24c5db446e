#!/usr/bin/python3
"""The toolbar's New Note right after a new start, while an older copy of the notebook stands at
the open notebook's path: the program says the file was moved or deleted and makes no note, and
does not crash. Once its own file is back, Ctrl+N and a title make a note as ever."""

import os

from journey import check, run, wait_until
from storage_faults import small_disk, stable_copy

TEXT = "Words of the first note"
MORE = " and more words"


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder) as disk:
        notebook = d.start_with_notebook()
        older = os.path.join(disk.aside, "older.knb")
        d.open_note()
        d.click(d.editor())
        d.type(TEXT)
        wait_until(lambda: TEXT in (notebook.text_of("Note") or ""), "the text stored",
                   timeout=30)
        stable_copy(notebook.path, older)
        d.type(MORE)
        wait_until(lambda: TEXT + MORE in (notebook.text_of("Note") or ""), "more text stored",
                   timeout=30)
        # A new start, and the file replaced while the program settles on its notebook.
        d.terminate("before the file is replaced")
        d.start_kestrin()
        d.main_window()
        d.note_row("Note")
        disk.replace(notebook.path, older)
        d.click(d.find("push button", "New Note",
                       within=d.find("tool bar", "Standard", within=d.main_window())))
        box, said = d.message_box(timeout=30)
        d.screenshot("refused")
        check("moved or deleted" in said, f"the message does not say the file moved: {said!r}")
        d.click(d.find("push button", "OK", within=box))
        wait_until(lambda: d.shown_message_box() is None, "no message left", timeout=10)
        disk.put_back(notebook.path)
        d.click(d.note_row("Note"))
        d.key("ctrl+n")
        d.type("Made later")
        d.key("Return")
        wait_until(lambda: "Made later" in notebook.titles(), "the note made once the file is back",
                   timeout=30)
        d.exit_program()
        check(TEXT in (notebook.text_of("Note") or ""), "the first note lost its text")


run(journey)
