#!/usr/bin/python3
"""A CSV import onto a full disk (a small tmpfs as the notebooks folder, filled up): the message
speaks of the import, in plain words: the disk is full, nothing was imported, and the import can
be run again once there is room; it never says that text stays in an editor, nor names a type of
the program's libraries. Nothing of the import is in the notebook; run again with room, every row
arrives once."""

import os
import time

from csv_import import write_csv
from full_disk import INTERNALS
from journey import check, run, wait_until
from storage_faults import fill, small_disk

ROWS = [(f"Imported task {i}", i % 3, f"2024-01-{1 + i % 28:02d}") for i in range(300)]


def imported(notebook):
    return [t for t in notebook.titles() if t.startswith("Imported task")]


def import_csv(d, path):
    d.import_file("Delimited (CSV) Text File", path)
    settings = d.window("CSV Import")
    d.click(d.find("push button", "OK", within=settings))


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder):
        notebook = d.start_with_notebook()
        d.open_note()
        tasks = os.path.join(d.home, "tasks.csv")
        write_csv(tasks, ROWS)

        filler = fill(folder)
        import_csv(d, tasks)
        box, said = d.message_box(timeout=60)
        d.screenshot("import-on-full-disk")
        for internal in INTERNALS + ("CommitFailed", "::"):
            check(internal not in said, f"the message shows {internal!r}: {said!r}")
        check("full" in said, f"the message does not say the disk is full: {said!r}")
        check("import" in said.lower(), f"the message does not speak of the import: {said!r}")
        check("editor" not in said and "saved when there is room" not in said,
              f"the message promises to keep what an import never keeps: {said!r}")
        d.click(d.find("push button", "OK", within=box))
        wait_until(lambda: not box.showing, "the message box to close", timeout=10)
        time.sleep(1)
        check(d.shown_message_box() is None, "a second message box follows the first")
        check(not imported(notebook), f"a failed import left notes: {imported(notebook)[:3]}")

        # With room again, the same import goes through, every row once.
        os.remove(filler)
        import_csv(d, tasks)
        d.window_closed("CSV Import")
        wait_until(lambda: len(imported(notebook)) == len(ROWS),
                   "every row imported once there is room", timeout=60)
        d.note_row(ROWS[0][0], timeout=60)
        d.exit_program()
        check(sorted(imported(notebook)) == sorted(r[0] for r in ROWS),
              "the notebook holds each imported row once after File > Exit")


if __name__ == "__main__":
    run(journey)
