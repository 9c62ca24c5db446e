#!/usr/bin/python3
"""A note added to the favourites shows its title in the Favorites menu, also after a restart,
and choosing it there goes to the note."""

from journey import run, wait_until


def favorite_entry(d, title):
    """Opens the Favorites menu; the entry of the note."""
    d.menu("Favorites")
    return d._menu_entry(title, 10)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Groceries")
    d.click(d.note_row("Groceries"))
    d.menu("Favorites", "Add 'Groceries' Note")
    favorite_entry(d, "Groceries")
    d.key("Escape")
    d.screenshot("favorites")
    d.exit_program()

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.click(d.note_row("Note"))
    d.click(favorite_entry(d, "Groceries"))
    wait_until(lambda: [c.name for c in d.find_all("table cell", within=d.notes())
                        if c.has_state("selected")] == ["Groceries"],
               "the favourite's note selected", timeout=20)
    d.exit_program()


run(journey)
