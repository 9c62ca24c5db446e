#!/usr/bin/python3
"""A note moved to the trash with the Delete key and "Move to Trash", then Ctrl+Z at once: the
toolbar offers "Undo Delete", and the note is back in its section on the screen and in the
notebook file, also after a restart."""

from journey import check, run, wait_until


def section_of(notebook, title):
    rows = notebook.query(
        "SELECT s.title FROM note n JOIN section s ON s.id = n.section_id "
        "JOIN attribute_value v ON v.note_id = n.id JOIN attribute a ON a.id = v.attribute_id "
        "WHERE a.title = 'Title' AND a.origin = 0 AND v.text_value = ?", (title,))
    return rows[0][0] if rows else None


def outline_titles(d):
    return [cell.name for cell in d.find_all("table cell", within=d.notes())]


def journey(d, args):
    notebook = d.start_with_notebook()
    d.note_row("Note")
    d.menu("Insert", "Note")
    d.type("Errand")
    d.key("Return")
    wait_until(lambda: section_of(notebook, "Errand") == "Section 1", "the new note stored")

    d.click(d.note_row("Errand"))
    d.key("Delete")
    question = d.window("Kestrin")
    d.click(d.find("push button", "Move to Trash", within=question))
    wait_until(lambda: "Errand" not in outline_titles(d), "the note to leave the outline")
    wait_until(lambda: section_of(notebook, "Errand") == "Deleted Notes", "the note in the trash")
    # The toolbar names the step by what was done, not by the note's title.
    wait_until(lambda: d.find_all("push button", "Undo Delete", within=d.main_window()),
               "the toolbar's Undo Delete", timeout=10)

    d.key("ctrl+z")
    d.note_row("Errand", timeout=10)
    wait_until(lambda: section_of(notebook, "Errand") == "Section 1",
               "the note back in its section in the notebook", timeout=10)
    d.screenshot("undone")
    d.exit_program()

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.note_row("Errand")
    check(section_of(notebook, "Errand") == "Section 1", "the note left its section")
    d.exit_program()


run(journey)
