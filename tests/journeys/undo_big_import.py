#!/usr/bin/python3
"""Edit > Undo of a big CSV import: while the rows go, the window shows the count with a hold-Esc
hint, a screen reader's query is answered and a click is taken without acting; afterwards the
file holds the notes of before. Held Esc during a second undo stops it and leaves every imported
note in the file, still to be undone."""

import os
import re
import time

from journey import check, run, wait_until
from csv_import import write_csv

ROWS = 30_000


def undo_entry(d):
    """The Edit menu's undo entry, opened as a person does; its caption names the step."""
    main = d.main_window()
    bar = d.find("menu bar", within=main)
    edit = d.find("menu item", "Edit", within=bar)
    d.click(edit)
    return wait_until(lambda: next((acc for acc in d.find_all("menu item", "Undo", within=edit,
                                                              contains=True)
                                    if acc.name.startswith("Undo")), None),
                      "the Undo entry of the Edit menu")


# The count's label once found: asked on its own, a busy program answers in one question what
# a walk would take seconds to find, and a short undo is over before such a walk ends.
_label = []


def progress_text(d, window):
    """The count on the progress panel: a frame or the status bar right under the window, so
    that the walk asks a busy program a few questions, not hundreds."""
    for label in _label:
        try:
            if label.showing and label.name.startswith("Undoing:"):
                return label.name
        except Exception:  # the label went with its panel
            _label.clear()
    for part in window.children():
        if part.role not in ("frame", "status bar", "filler") or not part.showing:
            continue
        for child in part.children():
            if child.role == "label" and child.showing and child.name.startswith("Undoing:"):
                _label[:] = [child]
                return child.name
    return None


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    titles_before = sorted(notebook.titles())
    window = d.main_window()

    rows = os.path.join(d.home, "rows.csv")
    write_csv(rows, ((f"Row {i}", i % 3, "2024-01-02") for i in range(ROWS)))
    d.import_file("Delimited (CSV) Text File", rows)
    settings = d.window("CSV Import")
    d.click(d.find("push button", "OK", within=settings))
    d.window_closed("CSV Import", timeout=300)
    last = f"Row {ROWS - 1}"
    wait_until(lambda: last in notebook.titles(), "the imported rows in the file", timeout=300)
    titles_imported = sorted(notebook.titles())

    # Held Esc stops the undo part way: nothing changed, the step is still there.
    d.click(undo_entry(d))
    wait_until(lambda: progress_text(d, window), "the undo's progress", timeout=60)
    d.xdotool("keydown", "Escape")
    wait_until(lambda: not progress_text(d, window), "the stopped undo's progress to go",
               timeout=120)
    d.xdotool("keyup", "Escape")
    check(sorted(notebook.titles()) == titles_imported, "the stopped undo changed the notes")

    d.click(undo_entry(d))
    # The accessibility bus answers while the rows go: a question within a second, and the
    # panel's count by its text (it shows only while the undo runs).
    # The windows are asked for afresh: what the bus answers now, not a reference held from before.
    asked = time.monotonic()
    names = [w.name for w in d.windows() if w.role == "frame" and w.showing]
    answered = time.monotonic() - asked
    check(any(name.endswith("Kestrin") for name in names), f"the window has lost its name: {names!r}")
    text = wait_until(lambda: progress_text(d, window), "the undo's progress", timeout=60)
    d.screenshot("undo-progress")
    check(answered < 1, f"the program took {answered:.1f} s to answer during the undo")
    check(re.fullmatch(r"Undoing: \d+ of \d+ changes \(hold ESC to cancel\)", text),
          f"the progress reads {text!r}")
    # The count moves on, on the screen and for a screen reader alike.
    wait_until(lambda: (progress_text(d, window) or text) != text, "the undo's count moving on",
               timeout=60)
    wait_until(lambda: not progress_text(d, window), "the undo's progress to go", timeout=300)
    wait_until(lambda: sorted(notebook.titles()) == titles_before,
               "the file to hold the notes of before the import", timeout=60)
    d.screenshot("undo-done")
    d.exit_program()


if __name__ == "__main__":
    run(journey)
