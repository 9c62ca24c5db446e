#!/usr/bin/python3
"""Edit > Undo and Redo keep the outline where the person was: in a list long enough to scroll,
at its end a note is inserted and titled, and both steps are undone; the list stays at its end
with the row above the removed note selected and counts one note less at once. Redo brings the
note back selected, and the file holds what the screen shows, also after a restart."""

import csv
import os

from journey import check, run, wait_until

ROWS = 60


def step(d, caption):
    """Edit > Undo or Edit > Redo, whose entry names the step it takes."""
    edit = d.find("menu item", "Edit", within=d.find("menu bar", within=d.main_window()))
    d.click(edit)
    entry = wait_until(lambda: next((acc for acc in d.find_all("menu item", within=edit)
                                     if acc.name.startswith(caption)), None), f"Edit > {caption}")
    d.click(entry)


def import_rows(d, path):
    """File > Import..., the delimited text module, the file typed into the Open dialog, OK."""
    d.import_file("Delimited (CSV) Text File", path)
    settings = d.window("CSV Import")
    d.click(d.find("push button", "OK", within=settings))
    d.window_closed("CSV Import")


def note_count(notebook):
    return notebook.query("SELECT COUNT(*) FROM note n JOIN section s ON s.id = n.section_id "
                          "WHERE s.origin = 1")[0][0]


def cells(d, title=None):
    """The outline's cells of that title, those scrolled away too."""
    return d.find_all("table cell", title, within=d.notes(), showing=False)


def in_sight(d, title):
    """Whether the title's row lies within the outline's viewport."""
    _, top, _, height = d.notes().extents()
    return any(top <= y and y + h <= top + height and h > 0
               for _, y, _, h in (cell.extents() for cell in cells(d, title)))


def selected_titles(notebook, d):
    """The titles of the selected rows: a row's other columns are selected cells too."""
    titles = set(notebook.titles())
    return [cell.name for cell in cells(d) if cell.has_state("selected") and cell.name in titles]


def counts(d, number):
    """The count the window shows for the outline."""
    labels = [label.name.strip() for label in d.find_all("label", within=d.main_window())]
    return f"{number} notes" in labels


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    rows = os.path.join(d.home, "rows.csv")
    with open(rows, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f)
        writer.writerow(["Title"])
        writer.writerows([f"Row {i:02d}"] for i in range(1, ROWS + 1))
    import_rows(d, rows)
    wait_until(lambda: f"Row {ROWS:02d}" in notebook.titles(), "the rows imported", timeout=60)
    total = note_count(notebook)
    first, last = "Row 01", f"Row {ROWS:02d}"
    wait_until(lambda: cells(d, last), f"the outline showing {last!r}")

    # To the end of the list, then a note after the last row.
    d.click(d.note_row(first))
    d.key("End")
    wait_until(lambda: selected_titles(notebook, d) == [last], f"{last!r} selected by End")
    check(not in_sight(d, first), "the list is long enough to scroll")
    d.insert_notes(notebook, "Last")
    wait_until(lambda: in_sight(d, "Last") and selected_titles(notebook, d) == ["Last"],
               "the inserted note selected at the end")
    d.screenshot("inserted")

    step(d, "Undo")
    wait_until(lambda: "Last" not in notebook.titles(), "the title undone", timeout=10)
    step(d, "Undo")
    wait_until(lambda: note_count(notebook) == total, "the inserted note undone", timeout=10)
    wait_until(lambda: selected_titles(notebook, d) == [last], f"the neighbour {last!r} selected after Undo",
               timeout=5)
    check(in_sight(d, last) and not in_sight(d, first), "the list stays at its end after Undo")
    wait_until(lambda: counts(d, total), f"the window counting {total} notes", timeout=3)
    check(not counts(d, total + 1), "the count of the removed note stays on screen")
    d.screenshot("undone")

    step(d, "Redo")
    wait_until(lambda: note_count(notebook) == total + 1, "the note back in the file", timeout=10)
    wait_until(lambda: len(selected_titles(notebook, d)) == 1 and selected_titles(notebook, d) != [last],
               "the note brought back selected", timeout=5)
    step(d, "Redo")
    wait_until(lambda: "Last" in notebook.titles(), "the title back in the file", timeout=10)
    wait_until(lambda: selected_titles(notebook, d) == ["Last"] and in_sight(d, "Last"),
               "the note brought back selected at the end", timeout=5)
    check(not in_sight(d, first), "the list stays at its end after Redo")
    wait_until(lambda: counts(d, total + 1), f"the window counting {total + 1} notes", timeout=3)
    d.screenshot("redone")
    d.exit_program()

    check("Last" in notebook.titles() and note_count(notebook) == total + 1,
          "the redone note is stored")
    d.start_kestrin()
    d.main_window(timeout=60)
    d.note_row("Last", timeout=60)
    d.exit_program()


run(journey)
