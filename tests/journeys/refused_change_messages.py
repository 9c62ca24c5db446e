#!/usr/bin/python3
"""While the notebook's disk is full, each message says what becomes of what the person did: a
rename is not kept and can be made again (the note keeps its title, and nothing promises it
stays in the editor); words typed stay in the editor; File > Close Notebook with those words not
stored says the notebook closed without them and keeps them for the next start, which offers
them back."""

import glob
import os

from journey import check, run, wait_until
from storage_faults import fill, small_disk

BEFORE = "Words stored before"
WAITING = "Words the full disk refused"
TITLE = "Renamed on a full disk"


def recovery_files(d):
    return glob.glob(os.path.join(d.env["XDG_DATA_HOME"], "Kestrin 8", "Recovery", "*"))


def read_message(d, name):
    """The message that shows next, closed with OK; its text."""
    box, text = d.message_box(timeout=30)
    d.screenshot(name)
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)
    return text


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder):
        notebook = d.start_with_notebook()
        d.open_note()
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(" " + BEFORE)
        wait_until(lambda: BEFORE in (notebook.content_of("Note") or ""), "the words stored",
                   timeout=30)
        titles = sorted(notebook.titles())
        filler = fill(folder)

        d.rename_note("Note", TITLE)
        said = read_message(d, "rename-refused")
        check("full" in said, f"the rename's message does not say the disk is full: {said!r}")
        check("editor" not in said and "make it again" in said,
              f"the rename's message does not say the rename was not kept: {said!r}")
        check(sorted(notebook.titles()) == titles,
              f"the titles changed on a full disk: {notebook.titles()!r}")

        d.click(d.editor())
        d.key("ctrl+End")
        d.type(" " + WAITING)
        said = read_message(d, "text-refused")
        check("stays in the editor" in said,
              f"the typing's message does not say the words stay in the editor: {said!r}")

        d.menu("File", "Close Notebook")
        said = read_message(d, "close-refused")
        check("stays in the editor" not in said and "closed without your last text" in said and
              "recovery file" in said,
              f"the close's message does not say where the words went: {said!r}")
        check(len(recovery_files(d)) == 1, f"not one recovery file: {recovery_files(d)}")
        os.remove(filler)
        d.exit_program()

        d.start_kestrin()
        box, text = d.message_box(timeout=60)
        check("Note" in text and "Journal" in text, f"the start does not offer the words: {text!r}")
        d.click(d.find("push button", "Restore", within=box))
        wait_until(lambda: WAITING in (notebook.content_of("Note") or ""),
                   "the kept words restored into their note", timeout=30)
        check(not recovery_files(d), "the recovery file stays after its words were restored")
        d.exit_program()


if __name__ == "__main__":
    run(journey)
