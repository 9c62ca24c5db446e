#!/usr/bin/python3
"""Words the full disk refused wait in the editor; an Undo in the outline must not take them: once
there is room, a rename and its Undo, which puts the note back as the file holds it, leave the
words in the editor and store them. They were typed before the rename, so they go into the
history before it, and its Redo stays."""

import time

from journey import check, run, wait_until
from storage_faults import words_stored_on_small_disk

STORED = "Stored words"
REFUSED = "Refused words"


def answer(d):
    box, text = d.message_box(timeout=30)
    check("full" in text, f"the message does not say the disk is full: {text!r}")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message to close", timeout=10)


def journey(d, args):
    with words_stored_on_small_disk(d, STORED) as (notebook, disk):
        disk.fill()
        d.key("ctrl+End")
        d.type(" " + REFUSED)
        answer(d)
        check(REFUSED in d.editor_text(), "the refused words are not in the editor")
        disk.free()
        # A rename stores the title alone; its Undo puts the note back as the file holds it.
        d.rename_note("Note", "Renamed")
        wait_until(lambda: "Renamed" in notebook.titles(), "the rename stored", timeout=30)
        d.key("ctrl+z")
        wait_until(lambda: d.row_shown("Note"), "the rename undone", timeout=30)
        time.sleep(1)
        check(REFUSED in d.editor_text(),
              f"the Undo took the words refused before from the editor: {d.editor_text()!r}")
        wait_until(lambda: REFUSED in (notebook.text_of("Note") or ""), "the words stored",
                   timeout=30)
        # The words were typed before the rename: their store leaves the Redo in place.
        d.key("ctrl+y")
        wait_until(lambda: d.row_shown("Renamed"), "the rename redone", timeout=30)
        d.exit_program()
        check(REFUSED in (notebook.text_of("Renamed") or "") and "Renamed" in notebook.titles(),
              "after File > Exit the note lost the words or the redone rename")


run(journey)
