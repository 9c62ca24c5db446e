#!/usr/bin/python3
"""The notebook file is replaced by a copy of itself as it was a moment ago (the file itself kept
under another name) while a note is typed in, and the person clicks another note: the copy is
not the notebook, so the switch is refused with the message and the editor keeps every word
typed; once the file itself is back they are stored in their note, and kept past the exit."""

import os
import time

from journey import check, run, wait_until
from storage_faults import small_disk, stable_copy

BEFORE = "Words stored before"
DURING = " typed while the file is another"


def refused_switch(d):
    d.click(d.note_row("Second"))
    box, said = d.message_box(timeout=30)
    check("moved or deleted" in said, f"the message does not say the file moved: {said!r}")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: d.shown_message_box() is None, "no message left", timeout=10)
    wait_until(lambda: d.note_row("Note").has_state("selected"),
               "the list back on the note whose text is not stored", timeout=10)


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder) as disk:
        notebook = d.start_with_notebook()
        d.insert_notes(notebook, "Second")
        older = os.path.join(disk.aside, "older.knb")
        d.click(d.note_row("Note"))
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(BEFORE)
        wait_until(lambda: BEFORE in (notebook.text_of("Note") or ""), "the text stored",
                   timeout=30)
        stable_copy(notebook.path, older)
        disk.replace(notebook.path, older)
        d.type(DURING)
        refused_switch(d)
        time.sleep(2)
        d.screenshot("after-refused-switch")
        text = d.editor_text()
        check(BEFORE + DURING in text, f"the editor lost the typed words: {text!r}")
        disk.put_back(notebook.path)
        d.click(d.note_row("Second"))
        wait_until(lambda: BEFORE + DURING in (notebook.text_of("Note") or ""),
                   "the typed words stored once the file is back", timeout=30)
        d.exit_program()
        check(BEFORE + DURING in (notebook.text_of("Note") or ""),
              "the typed words lost at the exit")


run(journey)
