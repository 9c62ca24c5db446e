#!/usr/bin/python3
"""Words typed on a full disk wait in the editor; the person starts a rename with F2 and, as they
type the title, the disk has room again: the Enter stores the waiting words before the title, in
the order they were given. The rename's Undo then loads the note with its words, and its Redo
is still there."""

import time

from journey import check, run, wait_until
from storage_faults import words_stored_on_small_disk

STORED = "Stored words"
REFUSED = "Refused words"


def journey(d, args):
    with words_stored_on_small_disk(d, STORED) as (notebook, disk):
        disk.fill()
        d.key("ctrl+End")
        d.type(" " + REFUSED)
        box, text = d.message_box(timeout=30)
        check("full" in text, f"the message does not say the disk is full: {text!r}")
        d.click(d.find("push button", "OK", within=box))
        wait_until(lambda: not box.showing, "the message to close", timeout=10)
        d.click(d.note_row("Note"))
        d.key("F2")
        d.key("ctrl+a")
        d.type("Renamed")
        disk.free()
        d.key("Return")
        wait_until(lambda: "Renamed" in notebook.titles(), "the rename stored", timeout=30)
        check(REFUSED in (notebook.text_of("Renamed") or ""),
              f"the rename was stored before the words typed first: {notebook.text_of('Renamed')!r}")

        d.key("ctrl+z")
        wait_until(lambda: d.row_shown("Note"), "the rename undone", timeout=30)
        time.sleep(1)
        check(REFUSED in d.editor_text(),
              f"the Undo took the words from the editor: {d.editor_text()!r}")
        d.key("ctrl+y")
        wait_until(lambda: d.row_shown("Renamed"), "the rename redone", timeout=30)
        d.exit_program()
        check(REFUSED in (notebook.text_of("Renamed") or "") and "Renamed" in notebook.titles(),
              "after File > Exit the note lost the words or the redone rename")


run(journey)
