#!/usr/bin/python3
"""Rows opened by View > Expand All stay open: after an edit and Edit > Undo, which rebuild the
outline, the subnotes are still shown, and again after a restart; Collapse All is kept as well."""

from journey import check, run, wait_until


def undo(d):
    """Edit > Undo, whose entry names the step it takes back."""
    main = d.main_window()
    edit = d.find("menu item", "Edit", within=d.find("menu bar", within=main))
    d.click(edit)
    entry = wait_until(lambda: next((acc for acc in d.find_all("menu item", within=edit)
                                     if acc.name.startswith("Undo")), None), "Edit > Undo")
    d.click(entry)


def note_count(notebook):
    return notebook.query("SELECT COUNT(*) FROM note n JOIN section s ON s.id = n.section_id "
                          "WHERE s.origin = 1")[0][0]


def insert_and_undo(d, notebook):
    """An edit that rebuilds the outline as it is taken back: a note inserted and titled, both
    steps undone."""
    count = note_count(notebook)
    d.insert_notes(notebook, "Passing")
    undo(d)
    wait_until(lambda: "Passing" not in notebook.titles(), "the title undone", timeout=10)
    undo(d)
    wait_until(lambda: note_count(notebook) == count, "the inserted note undone", timeout=10)
    wait_until(lambda: len(d.find_all("table cell", within=d.notes())) <= count,
               "the undone note gone from the outline")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.click(d.note_row("Note"))
    d.insert_notes(notebook, "Child", entry="Child Note")
    d.insert_notes(notebook, "Sibling")
    d.click(d.note_row("Sibling"))
    d.insert_notes(notebook, "Inner", entry="Child Note")

    # The list keeps the selected row in sight, so a top-level one is selected first.
    d.click(d.note_row("Note"))
    d.menu("View", "Collapse All")
    wait_until(lambda: not d.row_shown("Child") and not d.row_shown("Inner"), "the subnotes hidden")
    d.menu("View", "Expand All")
    wait_until(lambda: d.row_shown("Child") and d.row_shown("Inner"), "the subnotes shown")

    d.click(d.note_row("Child"))
    insert_and_undo(d, notebook)
    check(d.row_shown("Child") and d.row_shown("Inner"), "the subnotes are still shown after Undo")
    d.screenshot("after-undo")
    d.exit_program()

    d.start_kestrin()
    d.main_window(timeout=60)
    wait_until(lambda: d.row_shown("Child") and d.row_shown("Inner"),
               "the subnotes shown after a restart")

    # The note shown at the restart is a subnote, whose row Collapse All keeps in sight.
    d.click(d.note_row("Note"))
    d.menu("View", "Collapse All")
    wait_until(lambda: not d.row_shown("Child"), "the subnotes hidden by Collapse All")
    insert_and_undo(d, notebook)
    check(not d.row_shown("Child") and not d.row_shown("Inner"),
          "the subnotes stay hidden after Undo")
    d.exit_program()


run(journey)
