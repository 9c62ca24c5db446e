#!/usr/bin/python3
"""Ctrl+V of a picture larger than the free room on the notebook's disk (a 1.2 MB tmpfs, a
1.8 MB PNG) with words typed at once after it: every key typed after the paste reaches the note,
in order, the message that says the disk is full stays until the person closes it, and the words
are in the notebook file, also after a restart. Needs root to mount the tmpfs."""

import os
import subprocess
import time

from storage_faults import small_disk
from journey import check, run, wait_until

BEFORE = "before"
TYPED = " after full"


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder, size="1200k"):
        notebook = d.start_with_notebook()
        d.open_note()
        d.click(d.editor())
        d.type(BEFORE)
        wait_until(lambda: BEFORE in (notebook.text_of("Note") or ""), "the first words stored",
                   timeout=20)
        picture = os.path.join(d.home, "big.png")
        subprocess.run(["convert", "-size", "560x540", "xc:", "+noise", "Random", picture],
                       check=True, timeout=60)
        holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png", "-i",
                                   picture], env=d.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, start_new_session=True)
        d.processes.append(holder)
        time.sleep(1)
        d.key("ctrl+v")
        d.type(TYPED)
        want = BEFORE + TYPED
        wait_until(lambda: want in d.editor_text(), f"{want!r} in the editor", timeout=30)
        wait_until(lambda: want in (notebook.text_of("Note") or ""), f"{want!r} stored",
                   timeout=30)
        box, message = d.message_box(timeout=10)
        check("full" in message, f"the message does not say the disk is full: {message!r}")
        # Long after the paste the message is still there, until the person closes it.
        time.sleep(3)
        check(d.shown_message_box() is not None, "the message went without being closed")
        d.screenshot("paste-refused-typed-on")
        d.click(d.find("push button", "OK", within=box))
        wait_until(lambda: not box.showing, "the message box to close", timeout=10)
        d.exit_program()
        check(want in (notebook.text_of("Note") or ""),
              f"after File > Exit the note holds {notebook.text_of('Note')!r}")
        d.start_kestrin()
        d.main_window(timeout=60)
        d.open_note()
        wait_until(lambda: want in d.editor_text(), f"{want!r} shown after a restart",
                   timeout=30)
        d.exit_program()


run(journey)
