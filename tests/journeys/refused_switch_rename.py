#!/usr/bin/python3
"""The notebook's disk turns read-only while a note is typed in, and the person clicks another
note and renames it with F2: the switch is refused while the note's text is not stored, the
list keeps showing the note whose text the editor holds and keeps the keys, so F2 renames that
note (refused too, with the same message) and no title typed lands in the note's text. With the
disk writable again the click goes through, the typed words are stored in their note and the
titles are as they were, also after a restart."""

import os
import time

from journey import check, run, wait_until
from storage_faults import mount, read_only_folder

BEFORE = "Words stored before"
DURING = "typed on a read-only disk"
TITLE = "Second renamed"


def selected(d, title):
    return d.note_row(title).has_state("selected")


def journey(d, args):
    notebook = d.start_with_typed_note(BEFORE, "Second")
    titles = sorted(notebook.titles())
    folder = os.path.dirname(notebook.path)
    with read_only_folder(d, folder):
        d.type(" " + DURING)
        d.click(d.note_row("Second"))
        _, said = d.message_box(timeout=30)
        check("read-only" in said, f"the message does not say the disk is read-only: {said!r}")
        wait_until(lambda: selected(d, "Note") and not selected(d, "Second"),
                   "the list back on the note whose text is not stored", timeout=10)
        d.screenshot("switch-refused")
        d.answer_messages()
        # The person goes on as if the click had gone through.
        d.key("F2")
        d.key("ctrl+a")
        d.type(TITLE)
        d.key("Return")
        time.sleep(2)
        d.screenshot("rename-refused")
        text = d.editor_text()
        check(DURING in text and TITLE not in text,
              f"the keys meant for the list reached the note's text: {text!r}")
        for message in d.answer_messages():
            check("read-only" in message, f"a message that does not say why: {message!r}")
        check(sorted(notebook.titles()) == titles,
              f"the titles changed on a read-only disk: {notebook.titles()!r}")

        made = mount("-o", "remount,bind,rw", folder, folder)
        check(made.returncode == 0, f"the folder could not be made writable: {made.stderr}")
        d.click(d.note_row("Second"))
        want = f"{BEFORE} {DURING}"
        wait_until(lambda: want in (notebook.text_of("Note") or ""),
                   f"{want!r} stored in 'Note' once the disk is writable", timeout=30)
        wait_until(lambda: selected(d, "Second"), "the click on 'Second' through", timeout=10)
        d.exit_program()
    check(sorted(notebook.titles()) == titles and
          TITLE not in (notebook.text_of("Note") or "") and
          not (notebook.text_of("Second") or "").strip(),
          f"the notebook holds titles {notebook.titles()!r} and {notebook.contents()!r}")

    d.start_kestrin()
    d.main_window(timeout=60)
    d.click(d.note_row("Note", timeout=60))
    wait_until(lambda: want in d.editor_text(), f"{want!r} shown after a restart", timeout=30)
    d.exit_program()


run(journey)
