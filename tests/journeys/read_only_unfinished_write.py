#!/usr/bin/python3
"""The notebook's disk turns read-only while a write to it is unfinished, its journal left
behind: the journal cannot be rolled back, so the file is read as it was before that write until
the disk is writable again. The person types on: the refusal is told once and the text stays in
the editor; no message comes back as the person goes on typing, a click on another note is
refused with the same words, since the note's text cannot be stored, and with the disk writable
again every word is stored in its note, also after a restart."""

import os
import time

from journey import check, run, wait_until
from storage_faults import leave_unfinished_write, mount, read_only_folder, writable_beside

BEFORE = "Words stored before"
DURING = "typed while the file cannot be read"
AFTER = "and more after the message"


def journey(d, args):
    notebook = d.start_with_typed_note(BEFORE, "Second")
    folder = os.path.dirname(notebook.path)
    with writable_beside(folder) as beside, read_only_folder(d, folder):
        check(leave_unfinished_write(os.path.join(beside, os.path.basename(notebook.path))),
              "no journal was left behind")
        d.type(" " + DURING)
        _, said = d.message_box(timeout=30)
        check("read-only" in said, f"the message does not say the disk is read-only: {said!r}")
        check("stays in the editor" in said, f"the message does not keep the text: {said!r}")
        d.answer_messages()
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(" " + AFTER)
        # The save delay and a retry or two; a message that keeps coming back shows here.
        time.sleep(4)
        d.screenshot("typed-on")
        again = d.answer_messages()
        check(not again, f"the refusal is told again as the person types on: {again!r}")
        text = d.editor_text()
        check(DURING in text and AFTER in text, f"the editor lost typed words: {text!r}")
        # Leaving the note waits for its text: the person stays where the words are.
        d.click(d.note_row("Second"))
        _, said = d.message_box(timeout=30)
        d.screenshot("switch-refused")
        check("read-only" in said, f"the refused switch does not say why: {said!r}")
        d.answer_messages()
        wait_until(lambda: d.note_row("Note").has_state("selected"),
                   "the list back on the note whose text is not stored", timeout=10)
        text = d.editor_text()
        check(DURING in text and AFTER in text, f"the editor lost typed words: {text!r}")
        d.click(d.editor())
        d.key("ctrl+End")

        made = mount("-o", "remount,bind,rw", folder, folder)
        check(made.returncode == 0, f"the folder could not be made writable: {made.stderr}")
        d.type(".")
        want = f"{BEFORE} {DURING} {AFTER}."
        wait_until(lambda: want in (notebook.text_of("Note") or ""),
                   f"{want!r} stored once the disk is writable", timeout=30)
        d.exit_program()

    d.start_kestrin()
    d.main_window(timeout=60)
    d.click(d.note_row("Note", timeout=60))
    wait_until(lambda: want in d.editor_text(), f"{want!r} shown after a restart", timeout=30)
    d.exit_program()


run(journey)
