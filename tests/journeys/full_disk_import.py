#!/usr/bin/python3
"""A CSV import onto a full disk (a small tmpfs as the notebooks folder, filled up), or with
--read-only onto a disk turned read-only (the folder bind-mounted read-only): the message speaks
of the import, in plain words: the disk is full or read-only, nothing was imported, and the import
can be run again; it never says that text stays in an editor, nor names a type of the program's
libraries. Nothing of the import is in the notebook; run again once the disk takes writes, every
row arrives once."""

import contextlib
import os
import time

from csv_import import write_csv
from full_disk import INTERNALS
from journey import check, run, wait_until
from storage_faults import fill, read_only_folder, small_disk

ROWS = [(f"Imported task {i}", i % 3, f"2024-01-{1 + i % 28:02d}") for i in range(300)]


def imported(notebook):
    return [t for t in notebook.titles() if t.startswith("Imported task")]


def import_csv(d, path):
    d.import_file("Delimited (CSV) Text File", path)
    settings = d.window("CSV Import")
    d.click(d.find("push button", "OK", within=settings))


def refused(d, notebook, tasks, cause):
    """The import run while the disk takes no writes: its one message, and nothing imported."""
    import_csv(d, tasks)
    box, said = d.message_box(timeout=60)
    d.screenshot("import-refused")
    for internal in INTERNALS + ("CommitFailed", "::"):
        check(internal not in said, f"the message shows {internal!r}: {said!r}")
    check(cause in said, f"the message does not say the disk is {cause}: {said!r}")
    check("Nothing was imported" in said and "run the import again" in said,
          f"the message does not say what became of the import: {said!r}")
    check("editor" not in said and "is saved" not in said,
          f"the message promises to keep what an import never keeps: {said!r}")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)
    time.sleep(1)
    check(d.shown_message_box() is None, "a second message box follows the first")
    check(not imported(notebook), f"a failed import left notes: {imported(notebook)[:3]}")


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    tasks = os.path.join(d.home, "tasks.csv")
    write_csv(tasks, ROWS)
    with contextlib.ExitStack() as disk:
        if not args.read_only:
            disk.enter_context(small_disk(d, folder))
        notebook = d.start_with_notebook()
        d.open_note()
        if args.read_only:
            # Leaving the read-only disk ends the program; it starts again once it is writable.
            with read_only_folder(d, folder):
                refused(d, notebook, tasks, "read-only")
            d.start_kestrin(notebook.path)
            d.window("Section 1 - Kestrin", timeout=60, contains=True)
            d.open_note()
        else:
            filler = fill(folder)
            refused(d, notebook, tasks, "full")
            os.remove(filler)

        import_csv(d, tasks)
        d.window_closed("CSV Import")
        wait_until(lambda: len(imported(notebook)) == len(ROWS),
                   "every row imported once the disk takes writes", timeout=60)
        d.note_row(ROWS[0][0], timeout=60)
        d.exit_program()
        check(sorted(imported(notebook)) == sorted(r[0] for r in ROWS),
              "the notebook holds each imported row once after File > Exit")


if __name__ == "__main__":
    run(journey, lambda parser: parser.add_argument("--read-only", action="store_true"))
