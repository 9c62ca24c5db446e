#!/usr/bin/python3
"""A note written without a mouse: Ctrl+N and its title typed in place, Enter and the text typed
at once into the note, Shift+F6 to the note's tag strip and a tag typed, F6 back to the text and
more typed at its end, F6 on through the search box and the attributes to the outline, Shift+F6
back the same way; the notebook holds the title, the text and the tag."""

from journey import check, run, wait_until

TITLE = "Shopping list for the weekend trip"
TEXT = "Bread cheese and apples"
TAG = "errands"


def tags_of(notebook, title):
    note_id = notebook.note_id_by_title(title)
    return [row[0] for row in notebook.query(
        "SELECT t.name FROM attribute_value v JOIN tag t ON t.id = v.tag_id_value "
        "WHERE v.note_id = ?", (note_id,))] if note_id else []


def focus_on(d, role, name, what):
    main = d.main_window()
    wait_until(lambda: any(acc.focused for acc in d.find_all(role, name, within=main)),
               f"the keyboard focus on {what}", timeout=10)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.editor()
    # From here on the keys alone: the outline has the focus as the notebook opens.
    focus_on(d, "tree", "Notes", "the outline")
    d.key("ctrl+n")
    d.type(TITLE)
    d.key("Return")
    wait_until(lambda: TITLE in notebook.titles(), "the title stored")

    # Enter on the new note's title hands the keys to its text.
    focus_on(d, None, "Note Editor", "the note text after Enter on the title")
    d.type(TEXT)
    wait_until(lambda: TEXT in (notebook.text_of(TITLE) or ""), "the note text stored", timeout=30)

    d.key("shift+F6")
    focus_on(d, "text", "Tags", "the note's tag strip")
    d.type(TAG)
    d.key("Return")
    wait_until(lambda: TAG in tags_of(notebook, TITLE), "the tag stored with the note")

    d.key("F6")
    focus_on(d, None, "Note Editor", "the note text")
    d.type(" too")
    wait_until(lambda: TEXT + " too" in (notebook.text_of(TITLE) or ""),
               "the words typed after F6 stored at the end of the text", timeout=30)

    # On round the panes: the search box, the attributes, the outline; and back the same way.
    forward = [("text", "Search Notes", "the search box"), ("tree", "Attributes", "the attributes"),
               ("tree", "Notes", "the outline")]
    for role, name, what in forward:
        d.key("F6")
        focus_on(d, role, name, what + " after F6")
    backward = [("tree", "Attributes", "the attributes"), ("text", "Search Notes", "the search box"),
                (None, "Note Editor", "the note text"), ("text", "Tags", "the tag strip"),
                ("tree", "Notes", "the outline")]
    for role, name, what in backward:
        d.key("shift+F6")
        focus_on(d, role, name, what + " after Shift+F6")
    d.screenshot("written-by-keys")
    d.exit_program()

    check(notebook.text_of(TITLE) is not None and TEXT in notebook.text_of(TITLE),
          f"the notebook holds the text: {notebook.text_of(TITLE)!r}")
    check(TAG in tags_of(notebook, TITLE), f"the notebook holds the tag: {tags_of(notebook, TITLE)}")


run(journey)
