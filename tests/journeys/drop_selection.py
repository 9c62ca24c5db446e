#!/usr/bin/python3
"""Notes dragged in the outline: Note 4 dropped on Note 1 as its child, Note 2 and Note 3
together dropped above the first note, and Note 4 dragged on from a start inside its own row
to below Note 3. Each drop moves the notes, in the file too, and leaves exactly the dropped notes
selected: the outline's rows say so and Delete asks about those notes alone."""

from journey import check, run, wait_until

TITLES = ("Note", "Note 1", "Note 2", "Note 3", "Note 4")


def outline(notebook):
    """Each note's parent title (None at the top) and its place among its siblings, as stored."""
    rows = notebook.query("SELECT id, parent_id, position FROM note")
    title_of = {notebook.note_id_by_title(t): t for t in TITLES}
    parents = {note_id: parent for note_id, parent, _ in rows}
    shape = {}
    for title in TITLES:
        parent = parents.get(notebook.note_id_by_title(title))
        shape[title] = title_of.get(parent)
    order = {}
    for note_id, parent, position in sorted(rows, key=lambda row: row[2] or 0):
        if note_id in title_of:
            order.setdefault(title_of.get(parent), []).append(title_of[note_id])
    return shape, order


def selected(d):
    """The titles of the outline's selected rows, as a screen reader reads them."""
    return sorted(cell.name for cell in d.find_all("table cell", within=d.notes())
                  if cell.name in TITLES and cell.has_state("selected"))


def indent_of(d, title):
    """Left of the row's title, over its indent: a drop there makes a child."""
    x, y, w, h = d.note_row(title).extents()
    return x - 10, y + h // 2


def upper_half(d, title):
    x, y, w, h = d.note_row(title).extents()
    return x + w // 3, y + h // 4


def lower_half(d, title):
    x, y, w, h = d.note_row(title).extents()
    return x + w // 3, y + 3 * h // 4


def only_these_selected(d, titles, prompt):
    wait_until(lambda: selected(d) == sorted(titles),
               f"only {titles!r} selected after the drop (selected: {selected(d)!r})", timeout=10)
    d.key("Delete")
    question = d.window("Kestrin")
    d.find("label", prompt, within=question)
    d.click(d.find("push button", "Cancel", within=question))
    d.window_closed("Kestrin")
    check(selected(d) == sorted(titles), f"after Cancel {selected(d)!r} are selected")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, *TITLES[1:])

    # The drag begins over Note 3, as a quick hand's first move gets there, and ends on Note 1's
    # indent.
    d.click(d.note_row("Note 4"))
    start = d.note_row("Note 4").center()
    d.drag(start, indent_of(d, "Note 1"), through=[(start[0], start[1] - 24)])
    wait_until(lambda: outline(notebook)[0]["Note 4"] == "Note 1",
               "Note 4 stored as Note 1's child", timeout=10)
    d.screenshot("child-drop")
    only_these_selected(d, ["Note 4"], "Move 'Note 4' to Trash?")

    # Two notes at once, above the first note.
    d.click(d.note_row("Note 2"))
    d.xdotool("keydown", "ctrl")
    d.click(d.note_row("Note 3"))
    d.xdotool("keyup", "ctrl")
    wait_until(lambda: selected(d) == ["Note 2", "Note 3"], "Note 2 and Note 3 selected")
    start = d.note_row("Note 3").center()
    d.drag(start, upper_half(d, "Note"), through=[(start[0], start[1] - 24)])
    wait_until(lambda: outline(notebook)[1].get(None, [])[:2] == ["Note 2", "Note 3"],
               "Note 2 and Note 3 stored above Note", timeout=10)
    d.screenshot("sibling-drop")
    only_these_selected(d, ["Note 2", "Note 3"], "Move these 2 notes to Trash?")

    # A slow hand: the drag begins inside the dragged row, where no drop is taken, and goes on
    # to below Note 1, the last row at the top.
    d.click(d.note_row("Note 4"))
    start = d.note_row("Note 4").center()
    d.drag(start, lower_half(d, "Note 1"), through=[(start[0] + 14, start[1])])
    wait_until(lambda: outline(notebook)[1].get(None, [])[-1:] == ["Note 4"],
               "Note 4 stored last at the top level", timeout=10)
    only_these_selected(d, ["Note 4"], "Move 'Note 4' to Trash?")
    d.screenshot("slow-drop")
    d.exit_program()

    shape, order = outline(notebook)
    check(order.get(None) == ["Note 2", "Note 3", "Note", "Note 1", "Note 4"] and
          not any(shape.values()), f"the notebook holds the outline {order!r}")


run(journey)
