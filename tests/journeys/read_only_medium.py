#!/usr/bin/python3
"""A notebook on a medium mounted read-only (a read-only bind mount of the notebooks folder)
opens read-only and says so in the window's caption, as a read-only file does; File > Exit then
ends the program without an error. With the medium writable again the notebook opens writable."""

import contextlib
import os
import subprocess
import sys

from journey import WAITING_EXIT_CODE, check, run, wait_until

READ_ONLY = "[Read-Only Notebook]"


def mount(*args):
    return subprocess.run(["mount", *args], capture_output=True, text=True, timeout=30)


@contextlib.contextmanager
def read_only(d, folder):
    """The folder as a read-only medium for as long as the block runs."""
    if os.geteuid() != 0 or mount("--bind", folder, folder).returncode != 0:
        print("a read-only bind mount needs the superuser here; nothing to judge", flush=True)
        sys.exit(WAITING_EXIT_CODE)
    try:
        made = mount("-o", "remount,bind,ro", folder, folder)
        check(made.returncode == 0, f"the folder could not be made read-only: {made.stderr}")
        yield
    finally:
        # A program that still runs from the folder would keep it busy.
        d.stop_kestrin()
        if subprocess.run(["umount", folder], capture_output=True, timeout=30).returncode != 0:
            subprocess.run(["umount", "-l", folder], capture_output=True, timeout=30)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.exit_program()

    with read_only(d, os.path.dirname(notebook.path)):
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
