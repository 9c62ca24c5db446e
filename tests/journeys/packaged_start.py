#!/usr/bin/python3
"""The packaged program, started where the package put it: a new notebook opens in its window
with the note editor's page, while the program runs on the libraries and the engine helper of its
own tree; started with a notebook file, as a double-click in the file manager starts it, it opens
that notebook."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from journey import check, run, wait_until  # noqa: E402


def helper_processes(helper):
    """The running processes whose program is the file `helper`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.path.realpath(f"/proc/{pid}/exe") == helper:
                found.append(pid)
        except OSError:
            continue
    return found


def journey(d, args):
    tree = os.path.dirname(os.path.dirname(os.path.realpath(d.program)))
    notebook = d.start_with_notebook("Packaged")
    d.editor()
    d.screenshot("packaged-window")

    with open(f"/proc/{d.kestrin.pid}/maps") as f:
        core = {line.split()[-1] for line in f if "libKestrinCore.so" in line}
    check(core and all(p.startswith(tree + "/lib/") for p in core),
          f"the program runs on the library below {tree}: {core}")
    helper = os.path.join(tree, "libexec", "kestrin", "KestrinCefHost")
    wait_until(lambda: helper_processes(helper), f"the engine's pages drawn by {helper}")
    d.exit_program()
    check("Note" in notebook.titles(), f"the new notebook {notebook.path} holds its first note")

    # The notebook moved elsewhere, opened by its file as a double-click opens it.
    opened = os.path.join(d.home, "Opened.knb")
    os.replace(notebook.path, opened)
    d.start_kestrin(opened)
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.find("table cell", "Opened", within=d.main_window())
    d.screenshot("opened-by-its-file")
    d.exit_program()


run(journey)
