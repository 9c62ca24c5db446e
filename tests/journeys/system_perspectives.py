#!/usr/bin/python3
"""The Perspectives panel lists the section's own perspectives and then the notebook's system
ones; choosing "Tagged" shows only the section's tagged notes grouped by tag, "Completed" none,
and "Main★" the outline with all of them again."""

from journey import check, run, wait_until

SYSTEM = ["Tagged", "Completed", "Overdue", "Reminders", "Tasks", "Attachments", "Recent"]


def perspectives(d):
    return [item.name for item in d.find_all("list item", within=d.find(
        "list", "Perspectives", within=d.main_window()))]


def shown_notes(d):
    return {cell.name for cell in d.find_all("table cell", within=d.notes())
            if cell.extents()[2] > 0 and cell.name}


def tag_note(d, notebook, title, tag):
    """The tag typed at the end of the note's tag strip, where "Click to add tag.." stands."""
    d.click(d.note_row(title))
    strip = next(s for s in d.find_all("filler", "Tags", within=d.main_window())
                 if s.extents()[2] > 0)
    x, y, w, h = strip.extents()
    d.click((x + w - 8, y + h - 8))
    d.type(tag)
    d.key("Return")
    note_id = notebook.note_id_by_title(title)
    wait_until(lambda: notebook.query(
        "SELECT t.name FROM attribute_value v JOIN tag t ON t.id = v.tag_id_value "
        "WHERE v.note_id = ?", (note_id,)) == [(tag,)], f"{title!r} tagged {tag!r}", timeout=10)


def choose(d, name):
    d.click(d.find("list item", name, within=d.main_window()))
    wait_until(lambda: d.find("list item", name, within=d.main_window()).has_state("selected"),
               f"{name!r} selected in the panel")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Plain")
    tag_note(d, notebook, "Note", "urgent")
    check(perspectives(d) == ["Main★"] + SYSTEM, f"the panel lists {perspectives(d)!r}")

    choose(d, "Tagged")
    # Grouped by tag: the group's row with its count, then the tagged note alone.
    wait_until(lambda: {"urgent [1]", "Note"} <= shown_notes(d) and "Plain" not in shown_notes(d),
               f"only the tagged note under its tag (shown {shown_notes(d)!r})")
    d.screenshot("tagged")
    choose(d, "Completed")
    wait_until(lambda: not shown_notes(d) - {"Title"},
               f"no completed note (shown {shown_notes(d)!r})")
    choose(d, "Main★")
    wait_until(lambda: {"Note", "Plain"} <= shown_notes(d), "the outline with both notes again")

    d.screenshot("main-again")
    d.exit_program()
    check(set(notebook.titles()) >= {"Note", "Plain"}, f"the notebook holds {notebook.titles()!r}")


run(journey)
