#!/usr/bin/python3
"""Both clones of a note say so: a note copied and pasted as a clone (Edit > Paste Advanced >
Paste as Clone), and the Attributes pane of each shows "Is Clone" ticked, as the file marks both;
a note that is no clone shows it unticked."""

from journey import check, run, wait_until


def clone_rows(d):
    return [cell for cell in d.find_all("table cell", "Note", within=d.notes()) if cell.extents()[2] > 0]


def clone_groups(notebook):
    return notebook.query(
        "SELECT v.note_id FROM attribute_value v JOIN attribute a ON a.id = v.attribute_id "
        "WHERE a.title = 'Clone Group' AND a.origin = 0")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Other")
    d.click(d.note_row("Other"))
    wait_until(lambda: d.attribute_cell("Is Clone") is not None, "the Is Clone row")
    check(not d.attribute_cell("Is Clone").checked, "a note that is no clone shows Is Clone unticked")

    d.click(d.note_row("Note"))
    d.key("ctrl+c")
    d.menu("Edit", "Paste Advanced", "Paste as Clone")
    wait_until(lambda: len(clone_rows(d)) == 2, "the clone beside the note in the outline")
    wait_until(lambda: len(clone_groups(notebook)) == 2, "the file marking both notes as clones",
               timeout=10)
    for index in range(2):
        d.click(clone_rows(d)[index])
        wait_until(lambda: d.attribute_cell("Is Clone") is not None and d.attribute_cell("Is Clone").checked,
                   f"Is Clone ticked for clone {index + 1}")
        d.screenshot(f"clone-{index + 1}")
    d.exit_program()


run(journey)
