#!/usr/bin/python3
"""Going back to a revision from the Notebook Revisions pane: a note moved to the trash, a click
on the revert mark of the revision before the delete brings it back to its section; the pane
marks the delete undone, and a double-click on it (or Enter on its row) does it again."""

import time

from journey import check, run, wait_until


def section_of(notebook, note_id):
    rows = notebook.query("SELECT s.title FROM note n JOIN section s ON s.id = n.section_id "
                          "WHERE n.id = ?", (note_id,))
    return rows[0][0] if rows else None


def pane(d):
    return d.find("frame", "Notebook Revisions", within=d.main_window())


def rows(d):
    """The pane's rows, top to bottom, each its cells from left to right: the action (over the
    preview line of date and user) and the revert mark."""
    by_line = {}
    for cell in d.find_all("table cell", within=pane(d)):
        x, y, w, h = cell.extents()
        if w > 0:
            by_line.setdefault(y, []).append(cell)
    return [sorted(cells, key=lambda c: c.extents()[0]) for _, cells in sorted(by_line.items())]


def row_named(d, caption):
    for row in rows(d):
        if row[0].name.startswith(caption):
            return row
    return None


def mark(row):
    """The top half of the row's revert mark, where it is drawn: under it is the preview line."""
    x, y, w, h = row[-1].extents()
    return x + w // 2, y + h // 4


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Second")
    note_id = notebook.note_id_by_title("Note")
    d.menu("View", "Panes", "Notebook Revisions")
    wait_until(lambda: row_named(d, "Initial State") is not None, "the revisions listed")

    d.click(d.note_row("Note"))
    d.menu("Edit", "Delete")
    question = d.window("Kestrin")
    d.click(d.find("push button", "Move to Trash", within=question))
    wait_until(lambda: section_of(notebook, note_id) == "Deleted Notes", "the note in the trash",
               timeout=10)
    wait_until(lambda: row_named(d, "Delete") is not None,
               f"the delete listed (rows {[r[0].name for r in rows(d)]})")
    d.screenshot("revisions-after-delete")
    listed = [r[0].name for r in rows(d)]
    check(listed[0].startswith("Delete"), f"the delete is the newest revision: {listed}")

    # The row under the delete is the state before it: its mark takes the notebook back there.
    before = rows(d)[1]
    d.click(mark(before))
    wait_until(lambda: section_of(notebook, note_id) == "Section 1",
               "the note back in Section 1 after the revert", timeout=15)
    wait_until(lambda: d.row_shown("Note"), "the note back in the outline")
    check(notebook.note_id_by_title("Second") is not None, "the note inserted before stays")
    d.screenshot("reverted")

    # The delete now waits to be redone: a double-click on its row does it again.
    wait_until(lambda: row_named(d, "Delete") is not None, "the delete still listed")
    d.click(row_named(d, "Delete")[0], double=True)
    wait_until(lambda: section_of(notebook, note_id) == "Deleted Notes",
               "the note in the trash again after a double-click on the delete", timeout=15)

    # Back once more from the keyboard: the row chosen, Enter.
    d.click(rows(d)[1][0])
    time.sleep(0.3)
    d.key("Return")
    wait_until(lambda: section_of(notebook, note_id) == "Section 1",
               "the note back in Section 1 after Enter on the revision before", timeout=15)
    d.exit_program()
    check(section_of(notebook, note_id) == "Section 1", "after exit the note stays in Section 1")


run(journey)
