#!/usr/bin/python3
"""A first start in a fresh home, Skip Welcome, a new notebook and words typed into its note,
then the program killed within a few seconds, before any pause of the person's: started again
from the desktop's launcher (no path), it shows the notebook with the words and no welcome."""

import os
import signal
import time

from journey import check, run, wait_until

WORDS = "Typed just before the crash"


def journey(d, args):
    d.start_kestrin()
    d.skip_welcome()
    d.main_window()
    notebook = d.new_notebook("Journal")
    d.open_note()
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + WORDS)
    wait_until(lambda: any(WORDS in c for c in notebook.contents().values()), "the words stored",
               timeout=30)
    os.kill(d.kestrin.pid, signal.SIGKILL)
    d.wait_for_exit(10)

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.note_row("Note", timeout=60)
    wait_until(lambda: WORDS in d.editor_text(), "the words shown in the note", timeout=30)
    # The wizard would open once the start-up work is done, the notebook's page loaded with it.
    time.sleep(2)
    d.screenshot("after-kill")
    check(not any(w.name == "Welcome to Kestrin" and w.showing for w in d.windows()),
          "the welcome wizard came back after the kill, though the person skipped it")
    d.exit_program()


run(journey)
