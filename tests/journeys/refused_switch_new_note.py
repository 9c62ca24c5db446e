#!/usr/bin/python3
"""A note made a moment ago is typed in, the disk turns read-only before the last words, and
the person clicks another note at once, then clicks it again: both switches are refused, and the
note's editor keeps every word typed, the last ones too. With the disk writable again the words
are stored in their note, also after a restart."""

import os
import time

from journey import check, run, wait_until
from storage_faults import mount, read_only_folder

TITLE = "Heath 3"
STORED = " apple thunder harbor violet stone"
LAST = " willow"


def journey(d, args):
    notebook = d.start_with_notebook()
    d.click(d.note_row("Note"))
    d.key("ctrl+n")
    time.sleep(1.1)
    d.type(TITLE)
    d.key("Return")
    d.note_row(TITLE, timeout=30)
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(STORED)
    wait_until(lambda: STORED.strip() in (notebook.text_of(TITLE) or ""),
               f"{STORED!r} stored", timeout=30)
    folder = os.path.dirname(notebook.path)
    want = (STORED + LAST).strip()
    with read_only_folder(d, folder):
        # The last words and the click in one stream, as a quick hand does.
        row = d.note_row("Note")
        d.xdotool("type", "--delay", 40, "--", LAST)
        d.xdotool("mousemove", *row.center(), "click", 1)
        for attempt in range(2):
            d.message_box(timeout=30)
            d.screenshot(f"switch-refused-{attempt}")
            d.answer_messages()
            time.sleep(2)
            text = d.editor_text()
            check(want in text, f"after refused switch {attempt + 1} the editor shows {text!r}")
            d.click(d.note_row("Note"))
        d.answer_messages()
        made = mount("-o", "remount,bind,rw", folder, folder)
        check(made.returncode == 0, f"the folder could not be made writable: {made.stderr}")
        d.answer_messages()
        d.click(d.note_row("Note"))
        wait_until(lambda: want in (notebook.text_of(TITLE) or ""),
                   f"{want!r} stored once the disk is writable", timeout=30)
        d.exit_program()
    d.start_kestrin()
    d.main_window(timeout=60)
    d.click(d.note_row(TITLE, timeout=60))
    wait_until(lambda: want in d.editor_text(), f"{want!r} shown after a restart", timeout=30)
    d.exit_program()


run(journey)
