#!/usr/bin/python3
"""A notebook on a medium mounted read-only (a read-only bind mount of the notebooks folder)
opens read-only and says so in the window's caption, as a read-only file does; File > Exit then
ends the program without an error. With the medium writable again the notebook opens writable."""

import os

from journey import check, run, wait_until
from storage_faults import read_only_folder

READ_ONLY = "[Read-Only Notebook]"


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.exit_program()

    with read_only_folder(d, os.path.dirname(notebook.path)):
        d.start_kestrin()
        window = d.main_window()
        wait_until(lambda: READ_ONLY in window.name, "the notebook shown as read-only",
                   timeout=60)
        d.open_note()
        d.screenshot("read-only-medium")
        check(not any(w.role in ("dialog", "alert") and w.showing for w in d.windows()),
              "a message box shows as the read-only notebook opens")
        d.exit_program()

    d.start_kestrin()
    window = d.main_window()
    wait_until(lambda: "Section 1" in window.name, "the notebook open again", timeout=60)
    d.open_note()
    check(READ_ONLY not in window.name, f"the notebook opens writable again, not {window.name!r}")
    d.exit_program()


run(journey)
