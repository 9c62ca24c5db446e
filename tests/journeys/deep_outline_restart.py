#!/usr/bin/python3
"""A deep outline opened again: the note shown last, two levels down, is selected after a
restart with its branch open and another branch closed as it was left; a search hit inside the
closed branch is selected in the outline, and View > Expand All shows every row."""

from journey import check, run, wait_until

HIDDEN = "Quokka"


def selected(d, title):
    return any(cell.has_state("selected")
               for cell in d.find_all("table cell", title, within=d.notes()))


def journey(d, args):
    notebook = d.start_with_notebook()
    d.click(d.note_row("Note"))
    d.insert_notes(notebook, "Other")
    d.click(d.note_row("Other"))
    d.insert_notes(notebook, HIDDEN, entry="Child Note")
    d.click(d.note_row("Note"))
    d.insert_notes(notebook, "Middle", entry="Child Note")
    d.click(d.note_row("Middle"))
    d.insert_notes(notebook, "Deep", entry="Child Note")

    # Every branch closed, then the one down to Deep opened again by the keys.
    d.click(d.note_row("Other"))
    d.menu("View", "Collapse All")
    wait_until(lambda: not d.row_shown("Middle") and not d.row_shown(HIDDEN), "the subnotes hidden")
    d.click(d.note_row("Note"))
    d.key("Right")
    d.click(d.note_row("Middle"))
    d.key("Right")
    d.click(d.note_row("Deep"))
    wait_until(lambda: selected(d, "Deep"), "Deep selected")
    d.exit_program()

    d.start_kestrin()
    d.main_window(timeout=60)
    wait_until(lambda: selected(d, "Deep") and d.row_shown("Deep"),
               "Deep selected and shown after a restart", timeout=30)
    check(d.row_shown("Other") and not d.row_shown(HIDDEN), "the Other branch is still closed")
    d.screenshot("reopened")

    pane = d.global_search(HIDDEN)
    results = d.find("tree", "Search Results", within=pane)
    d.click(d.find("table cell", HIDDEN, within=results))
    wait_until(lambda: selected(d, HIDDEN) and d.row_shown(HIDDEN),
               f"the outline's {HIDDEN} selected and shown", timeout=30)
    d.screenshot("found")

    # The list keeps the selected row in sight, so a top-level one is selected first.
    d.click(d.note_row("Note"))
    d.menu("View", "Collapse All")
    wait_until(lambda: not d.row_shown("Deep") and not d.row_shown(HIDDEN), "every branch closed")
    d.menu("View", "Expand All")
    wait_until(lambda: all(d.row_shown(title) for title in ("Middle", "Deep", HIDDEN)),
               "every row shown by Expand All")
    titles = [cell.name for cell in d.find_all("table cell", within=d.notes())]
    expected = ["Note", "Middle", "Deep", "Other", HIDDEN]
    check([t for t in titles if t in expected] == expected,
          f"the outline lists {titles!r} in the stored order {expected!r}")
    d.exit_program()


run(journey)
