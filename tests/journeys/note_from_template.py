#!/usr/bin/python3
"""A note started from a template of one's own: View > Templates says what the section holds,
Insert > Template makes "Meeting" there and the Attributes pane gives it the Form Task; back in
Section 1 the New Note button's drop-down offers "Meeting", and the note it makes is of that
template and carries its Form. The Template row of the Attributes pane edits: another note is
given the template there."""

import time

from journey import check, run, wait_until

TEMPLATES_TEXT = "This section contains template notes"


def pick_in_row(d, caption, item, double_click=False):
    """The row chosen, F2 (or a double-click) opens its list, the item typed, Enter."""
    d.click(d.attribute_cell(caption))
    wait_until(lambda: d.attribute_cell(caption).has_state("selected"), f"the {caption} row chosen")
    if double_click:
        d.click(d.attribute_cell(caption), double=True)
    else:
        d.key("F2")
    time.sleep(0.5)
    d.type(item)
    d.key("Return")
    wait_until(lambda: d.attribute_text(caption) == item,
               f"{caption} showing {item!r} (shows {d.attribute_text(caption)!r})")


def stored(notebook, note_id, attribute):
    rows = notebook.query(
        "SELECT v.text_value, v.number_value, v.note_id_value FROM attribute_value v "
        "JOIN attribute a ON a.id = v.attribute_id WHERE a.title = ? AND a.origin = 0 "
        "AND v.note_id = ?", (attribute, note_id))
    return rows[0] if rows else None


def template_of(notebook, note_id):
    value = stored(notebook, note_id, "Template")
    return value[2] if value else None


def journey(d, args):
    notebook = d.start_with_notebook()
    d.menu("View", "Templates")
    main = d.main_window()
    d.find("label", TEMPLATES_TEXT, within=main)
    d.find("push button", "Exit special section", within=main)
    d.insert_notes(notebook, "Meeting", entry="Template")
    meeting = wait_until(lambda: notebook.note_id_by_title("Meeting"), "the template stored")
    d.click(d.note_row("Meeting"))
    wait_until(lambda: d.attribute_cell("Form") is not None, "the template's Attributes rows")
    pick_in_row(d, "Form", "Task")
    form = wait_until(lambda: stored(notebook, meeting, "Form"), "the template's Form stored")
    d.screenshot("template")

    d.click(d.find("push button", "Exit special section", within=d.main_window()))
    wait_until(lambda: d.main_window().name.endswith("Section 1 - Kestrin"), "Section 1 shown again")
    d.click(d.note_row("Note"))
    # The arrow at the button's right edge drops its menu down; the templates lead it.
    button = d.find("push button", "New Note", within=d.main_window())
    x, y, w, h = button.extents()
    d.click((x + w - 4, y + h // 2))
    # The drop-down is a pop-up of its own that the accessibility bus does not list; its entry
    # is taken by its underlined letter, as from the keyboard.
    time.sleep(0.5)
    d.screenshot("new-note-menu")
    d.key("m")
    d.type("From template")
    d.key("Return")
    made = wait_until(lambda: notebook.note_id_by_title("From template"), "the new note stored")
    check(template_of(notebook, made) == meeting,
          f"the new note is of the template: {template_of(notebook, made)!r}")
    check(stored(notebook, made, "Form") == form,
          f"the new note carries the template's Form: {stored(notebook, made, 'Form')!r}")
    d.click(d.note_row("From template"))
    wait_until(lambda: d.attribute_text("Form") == "Task", f"the pane shows Form Task ({d.attribute_text('Form')!r})")
    d.screenshot("from-template")

    # A click on the button itself still makes a plain note at once.
    d.click((x + w // 3, y + h // 2))
    d.type("Plain")
    d.key("Return")
    plain = wait_until(lambda: notebook.note_id_by_title("Plain"), "the plain note stored")
    check(template_of(notebook, plain) != meeting, "the plain note is not of the template")

    # The Template row edits: the plain note given the template there.
    d.click(d.note_row("Plain"))
    wait_until(lambda: d.attribute_cell("Template") is not None, "the plain note's Template row")
    pick_in_row(d, "Template", "Meeting", double_click=True)
    wait_until(lambda: template_of(notebook, plain) == meeting, "the plain note's template stored")
    d.exit_program()


run(journey)
