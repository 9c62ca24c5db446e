#!/usr/bin/python3
"""A note moved to the trash and taken back: Edit > Delete, "Move to Trash", the toolbar's Undo
hints "Undo Delete", Ctrl+Z; the note is in its outline and its section again, also after a restart."""

from journey import check, run, wait_until


def section_of(notebook, note_id):
    """The title and origin (0 built-in, 1 the person's) of the section that holds the note."""
    rows = notebook.query("SELECT s.title, s.origin FROM note n JOIN section s "
                          "ON s.id = n.section_id WHERE n.id = ?", (note_id,))
    return rows[0] if rows else None


def journey(d, args):
    notebook = d.start_with_notebook()
    note_id = notebook.note_id_by_title("Note")
    check(section_of(notebook, note_id) == ("Section 1", 1),
          f"the new note is in {section_of(notebook, note_id)!r}")

    d.click(d.note_row("Note"))
    d.menu("Edit", "Delete")
    question = d.window("Kestrin")
    d.find("label", "Move 'Note' to Trash?", within=question)
    d.click(d.find("push button", "Move to Trash", within=question))
    wait_until(lambda: not d.row_shown("Note"), "the note to leave the outline")
    wait_until(lambda: section_of(notebook, note_id) == ("Deleted Notes", 0),
               "the note in the built-in Deleted Notes section", timeout=10)
    d.screenshot("in-trash")
    # The toolbar names the step by what was done, not by the note's title: in the hint of its
    # Undo button, whose caption stays short.
    undo = d.find("push button", "Undo", within=d.find("tool bar", "Standard", within=d.main_window()))
    wait_until(lambda: undo.obj.description == "Undo Delete", "the toolbar's Undo hinting Undo Delete",
               timeout=10)

    d.key("ctrl+z")
    wait_until(lambda: d.row_shown("Note"), "the note back in the outline after Ctrl+Z")
    wait_until(lambda: section_of(notebook, note_id) == ("Section 1", 1),
               "the note back in its section after Ctrl+Z", timeout=10)
    d.screenshot("back")
    d.exit_program()
    check(section_of(notebook, note_id) == ("Section 1", 1),
          f"after exit the note is in {section_of(notebook, note_id)!r}")

    d.start_kestrin()
    d.main_window(timeout=60)
    wait_until(lambda: d.row_shown("Note"), "the note in the outline after a restart")
    d.exit_program()


run(journey)
