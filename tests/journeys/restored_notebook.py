#!/usr/bin/python3
"""The open notebook's file is deleted by another program and put back as a copy made before (a
new file at the same path): the words typed while it was gone bring the message that it was
moved or deleted, and once the copy is back they are stored in it, in their note, at File >
Exit, and shown after a restart."""

import os
import shutil
import time

from journey import JourneyFailure, Notebook, check, run, wait_until

BEFORE = "Stored before the delete"
AFTER = "Typed while the file was gone"


def answer_messages(d):
    """OK on each message that still shows."""
    for _ in range(5):
        shown = d.shown_message_box()
        if shown is None:
            return
        click_ok(d, shown[0])
        time.sleep(1)


def click_ok(d, box):
    """OK on the box, unless a key typed meanwhile answered it already."""
    try:
        d.click(d.find("push button", "OK", within=box, timeout=3))
    except JourneyFailure:
        check(not box.showing, "the message box shows no OK")


def exit_storing(d):
    """File > Exit, which stores the note's text without a word: no message may show."""
    d.menu("File", "Exit")
    for _ in range(30):
        if not d.running():
            break
        shown = d.shown_message_box()
        check(shown is None, f"the exit says the text cannot be stored: {shown and shown[1]!r}")
        time.sleep(1)
    code = d.wait_for_exit(30)
    check(code == 0, f"the program ended with {code} after File > Exit")


def journey(d, args):
    notebook = d.start_with_typed_note(BEFORE, "Second")

    copy = os.path.join(d.home, "Copy of the notebook.knb")
    shutil.copyfile(notebook.path, copy)
    os.remove(notebook.path)
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + AFTER)
    _, said = d.message_box(timeout=30)
    check("moved or deleted" in said, f"the message does not say the file is gone: {said!r}")
    time.sleep(1)
    answer_messages(d)

    shutil.copyfile(copy, notebook.path)
    # The watch over the open notebooks ticks every 2 seconds.
    time.sleep(5)
    d.screenshot("restored-notebook")
    exit_storing(d)
    want = f"{BEFORE} {AFTER}"
    restored = Notebook(notebook.path)
    check(want in (restored.text_of("Note") or ""),
          f"after File > Exit the restored file holds {restored.contents()!r}")

    d.start_kestrin()
    d.main_window(timeout=60)
    d.click(d.note_row("Note", timeout=60))
    wait_until(lambda: want in d.editor_text(), f"{want!r} shown after a restart", timeout=30)
    d.exit_program()


run(journey)
