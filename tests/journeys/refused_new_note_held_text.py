#!/usr/bin/python3
"""The notebook file deleted while a note is typed in, so its words are refused and held, then
Ctrl+N and a title: the new note is refused too, and the outline keeps no empty row of it; the
note the person was on is selected again and shows every word typed, those the notebook refused
included."""

import time

from journey import run, wait_until
from storage_faults import words_stored_on_small_disk

STORED = "Words stored before"
HELD = "typed once the file was gone"


def rows(d):
    return [(c.name, c.has_state("selected")) for c in d.find_all("table cell", within=d.notes())]


def answer(d):
    """OK on each message that shows; how many there were."""
    count = 0
    while (shown := d.shown_message_box()) is not None:
        box = shown[0]
        d.click(d.find("push button", "OK", within=box))
        wait_until(lambda: not box.showing, "the message box to close", timeout=10)
        count += 1
        time.sleep(0.5)
    return count


def journey(d, args):
    with words_stored_on_small_disk(d, STORED) as (notebook, disk):
        disk.delete(notebook.path)
        d.type(" " + HELD)
        d.message_box(timeout=30)
        answer(d)

        d.key("ctrl+n")
        d.type("Plum")
        d.key("Return")
        time.sleep(3)
        answer(d)
        d.screenshot("new-note-refused")
        wait_until(lambda: rows(d) == [("Note", True)], "the outline as the notebook holds it",
                   timeout=10)
        want = STORED + " " + HELD
        wait_until(lambda: want in d.editor_text(), f"{want!r} shown in the note", timeout=10)


run(journey)
