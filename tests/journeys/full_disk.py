#!/usr/bin/python3
"""The disk that holds the notebook fills up (a small tmpfs mounted as the notebooks folder):
typing and a rename each bring one message that says the disk is full and what happens to the
work, in plain words (no exception type, SQL statement or number); once there is room again the
typed text is saved and a rename is stored. The words typed before, while and after the message
shows stand in the note in the order typed, also after a restart."""

import os
import time

from journey import check, run, wait_until
from storage_faults import fill, small_disk

BEFORE = "Words before the disk filled"
DURING = "Words typed on a full disk"
HELD = "Heldkeyswaiting"
LATER = "Written after closing"
TITLE = "Renamed on a full disk"
AFTER = "Renamed with room again"
INTERNALS = ("Exception", "KestrinCore", "SELECT", "INSERT", "UPDATE", "DELETE", "error:",
             "Commit error", "SQL")


def stored(notebook, words):
    return any(words in content for content in notebook.contents().values())


def in_order(notebook, when):
    """The words stand in the note in the order they were typed; those typed while the message
    showed are refused (they went to the message) or, should they reach the note, in place."""
    text = " ".join(notebook.contents().values())
    words = [BEFORE, DURING, HELD, LATER] if HELD in text else [BEFORE, DURING, LATER]
    places = [text.find(w) for w in words]
    check(all(p >= 0 for p in places) and places == sorted(places),
          f"the note's words are not in the order typed {when}: {text!r}")


def answer(d, name):
    box, text = d.message_box(timeout=30)
    d.screenshot(name)
    for internal in INTERNALS:
        check(internal not in text, f"the message shows {internal!r}: {text!r}")
    check("full" in text, f"the message does not say the disk is full: {text!r}")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)
    time.sleep(1)
    check(not any(w.role in ("dialog", "alert") and w.showing for w in d.windows()),
          "a second message box follows the first")
    return text


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder):
        notebook = d.start_with_notebook()
        d.open_note()
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(" " + BEFORE)
        wait_until(lambda: stored(notebook, BEFORE), f"{BEFORE!r} stored", timeout=30)

        filler = fill(folder)
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(" " + DURING)
        # Words typed on while the message shows go to the message, which refuses them: they
        # must not reach the note later, nor anything typed after the message before them.
        d.message_box(timeout=30)
        d.type(HELD)
        said = answer(d, "full-while-typing")
        check("editor" in said, f"the message does not say where the text is: {said!r}")
        os.remove(filler)
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(". " + LATER)
        wait_until(lambda: stored(notebook, DURING) and stored(notebook, LATER),
                   "the typed text saved once there is room", timeout=30)
        in_order(notebook, "once there is room")

        filler = fill(folder)
        d.rename_note("Note", TITLE)
        answer(d, "full-while-renaming")
        os.remove(filler)
        d.rename_note("Note", AFTER)
        wait_until(lambda: AFTER in notebook.titles(), "the rename stored once there is room",
                   timeout=30)
        d.exit_program()
        check(stored(notebook, DURING) and AFTER in notebook.titles(),
              "the notebook holds the text and the title after File > Exit")
        d.start_kestrin()
        d.main_window(timeout=60)
        d.note_row(AFTER, timeout=60)
        in_order(notebook, "after a restart")
        d.exit_program()


if __name__ == "__main__":
    run(journey)
