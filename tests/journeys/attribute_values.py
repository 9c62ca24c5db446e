#!/usr/bin/python3
"""The Attributes pane shows and edits every kind of value: a notebook that holds an attribute of
each kind (as an imported notebook can), a value typed, picked or clicked into each row, Undo
from the pane, and after a restart every row shows its value again and the file holds it."""

import json
import sqlite3
import time
import uuid

from journey import Notebook, _collate_ci, check, run, wait_until

NOTE = "Note"
# The bookmark template: a note that every notebook has, for the note link to name.
LINKED_NOTE_ID = "e004a001-38a9-4111-8f86-9a33d032fa6b"
LINKED_TITLE = "Bookmark"
STORED_UUID = "0f9d3c52-8d1e-4c43-9c6e-2b5a1f0e7d11"

# title, attribute type, settings
ATTRIBUTES = [
    ("K Attachment", 0, None),
    ("K Checkbox", 1, None),
    ("K Currency", 2, None),
    ("K Date", 3, None),
    ("K Fixed", 4, {"fixedSelect": {"headerIcon": 0, "items": [
        {"icon": 0, "title": "Alpha", "value": 0}, {"icon": 4, "title": "Beta", "value": 1},
        {"icon": 0, "title": "Gamma", "value": 2}]}}),
    ("K Formatting", 6, None),
    ("K Link", 7, None),
    ("K Number", 8, None),
    ("K Primary", 9, None),
    ("K Single", 10, {"singleSelect": {"values": ["One", "Two", "Three"]}}),
    ("K Text", 13, None),
    ("K Url", 14, None),
    ("K Uuid", 15, None),
    ("K Photo", 16, None),
    ("K Multi", 17, {"multiSelect": {"values": ["Red", "Green", "Blue"]}}),
    ("K Email", 18, None),
    ("K Duration", 19, None),
    ("K Location", 20, None),
    ("K Phone", 21, None),
    ("K Rating", 22, {"rating": {"maximalRating": 5}}),
    ("K Colour", 23, None),
]
# The system attributes of the three kinds no person creates: Form, Tags and Template.

# row, how it is edited, what is typed or picked, what the row shows after it
TYPED = [
    ("K Text", "hello there", "hello there"),
    ("K Phone", "555-1234", "555-1234"),
    ("K Email", "ann@example.org", "ann@example.org"),
    ("K Url", "example.org/page", "example.org/page"),
    ("K Number", "1250", "1250"),
    ("K Currency", "1250", "1,250.00"),
    ("K Duration", "3 hours", "3 hours"),
    ("K Single", "Two", "Two"),
]
# Lists that drop down: the item is picked by typing its first letters, Enter closes the list.
PICKED = [
    ("K Fixed", "Beta", "Beta"),
    ("K Colour", "Purple", "Purple"),
    ("Form", "Task", "Task"),
]
# Rows no person edits: the pane shows what the notebook holds, in its own form.
SHOWN = [
    ("K Link", LINKED_TITLE),
    ("K Uuid", STORED_UUID),
]
# Kinds that have no editor at all still get a row, read-only.
READ_ONLY = ["K Attachment", "K Formatting", "K Photo", "K Location", "K Link", "K Uuid"]


def seed(path):
    """The attributes, pinned to every note by the Common category, and the links' values."""
    db = sqlite3.connect(path)
    db.create_collation("KX_CI", _collate_ci)
    ids = {}
    for title, kind, settings in ATTRIBUTES:
        ids[title] = str(uuid.uuid4())
        db.execute("INSERT INTO attribute(id, origin, type, visible, editable, title, category, data) "
                   "VALUES(?, 1, ?, 1, 1, ?, 'Common', ?)",
                   (ids[title], kind, title, json.dumps(settings) if settings else None))
    note = Notebook(path).note_id_by_title(NOTE)
    db.execute("INSERT INTO attribute_value(attribute_id, note_id, note_id_value) VALUES(?, ?, ?)",
               (ids["K Link"], note, LINKED_NOTE_ID))
    db.execute("INSERT INTO attribute_value(attribute_id, note_id, text_value) VALUES(?, ?, ?)",
               (ids["K Uuid"], note, STORED_UUID))
    db.commit()
    db.close()
    return note


def caption_cell(d, caption):
    return next(c for c in d.attributes_pane().children() if c.role == "table cell" and c.name == caption)


def rating_stars(notebook, note):
    values = stored(notebook, note, "K Rating", "number_value")
    return int(values[0]) if values else 0


def ticked(d):
    """The multi-select row's items, in any order."""
    return sorted(item for item in d.attribute_text("K Multi").split(", ") if item)


def editor_warnings(d):
    with open(d.kestrin_log, errors="replace") as log:
        return [line for line in log if "does not belong to this view" in line]


def toolbar_button(d, caption):
    """The toolbar's Undo or Redo, whose name grows by the step it takes back."""
    for button in d.find_all("push button", None, within=d.main_window()):
        if button.name.split(" ")[0] == caption:
            return button
    return None


def stored(notebook, note, title, column):
    rows = notebook.query(
        f"SELECT v.{column} FROM attribute_value v JOIN attribute a ON a.id = v.attribute_id "
        "WHERE a.title = ? AND v.note_id = ?", (title, note))
    return [row[0] for row in rows]


def journey(d, args):
    notebook = d.start_with_notebook()
    d.exit_program()
    note = seed(notebook.path)

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.maximize("Section 1 - Kestrin")
    d.open_note(NOTE)
    d.click(d.note_row(NOTE))
    wait_until(lambda: d.attribute_cell("K Rating") is not None, "the Attributes pane's rows")
    for caption, text in SHOWN:
        check(d.attribute_text(caption) == text, f"{caption} shows {text!r}: {d.attribute_text(caption)!r}")
    for caption in READ_ONLY:
        check(d.attribute_cell(caption) is not None, f"the read-only {caption} has its row")

    # Text-like values: typed, Enter stores.
    for caption, text, expected in TYPED:
        d.edit_attribute(caption)
        d.key("ctrl+a")
        d.type(text)
        d.key("Return")
        wait_until(lambda: d.attribute_text(caption) == expected,
                   f"{caption} showing {expected!r} after Enter (shows {d.attribute_text(caption)!r})")
    # A click elsewhere stores too.
    d.edit_attribute("K Text")
    d.key("ctrl+a")
    d.type("clicked away")
    d.click(d.note_row(NOTE))
    wait_until(lambda: d.attribute_text("K Text") == "clicked away", "K Text stored by a click elsewhere")

    for caption, item, expected in PICKED:
        d.edit_attribute(caption)
        d.type(item)
        d.key("Return")
        wait_until(lambda: d.attribute_text(caption) == expected,
                   f"{caption} showing {expected!r} (shows {d.attribute_text(caption)!r})")

    # A multi-select list: its items ticked in the open list, Enter ends the choice.
    d.edit_attribute("K Multi")
    d.key("alt+Down")
    time.sleep(0.5)
    d.key("space", "Down", "Down", "space", "Return")
    wait_until(lambda: ticked(d) == ["Blue", "Red"],
               f"K Multi showing the ticked items (shows {d.attribute_text('K Multi')!r})")

    # The date editor's own menu: Now, then Enter.
    d.edit_attribute("K Date")
    d.click(d.attribute_cell("K Date"), button=3)
    time.sleep(0.5)
    d.key("Down", "Down", "Return")
    d.key("Return")
    wait_until(lambda: (d.attribute_text("K Date") or "").strip() != "", "K Date showing the time picked")

    # A check box: drawn unticked without a value, one click ticks and stores it.
    check(not d.attribute_cell("K Checkbox").checked, "K Checkbox starts unticked")
    d.click(d.attribute_cell("K Checkbox"))
    wait_until(lambda: d.attribute_cell("K Checkbox").checked, "K Checkbox ticked by one click")
    # Stars: one click on the first star gives one.
    check(d.attribute_text("K Rating") == "\u2606" * 5, f"K Rating shows five empty stars: {d.attribute_text('K Rating')!r}")
    x, y, w, h = d.attribute_cell("K Rating").extents()
    d.click((x + 6, y + h // 2))
    wait_until(lambda: d.attribute_text("K Rating") == "\u2605" + "\u2606" * 4,
               f"K Rating set to one star by a click (shows {d.attribute_text('K Rating')!r})")

    # Undo while the pane has the focus takes the last step back, Redo brings it again. The list
    # shows the notebook anew after either, so the note is chosen again to see its rows.
    for keys, stars, what in (("ctrl+z", 0, "Undo"), ("ctrl+y", 1, "Redo")):
        d.click(caption_cell(d, "K Rating"))
        wait_until(lambda: toolbar_button(d, what).enabled, f"{what} offered while the pane has the focus")
        d.key(keys)
        wait_until(lambda: rating_stars(notebook, note) == stars, f"{what} from the pane stored")
        d.click(d.note_row(NOTE))
        expected = "\u2605" * stars + "\u2606" * (5 - stars)
        wait_until(lambda: d.attribute_text("K Rating") == expected, f"{what} shown: {d.attribute_text('K Rating')!r}")
    steps = notebook.query("SELECT action_name FROM revision WHERE action_info = "
                           "'Pseudo.EditAttributeValue' ORDER BY id")
    check(any(name.startswith("K Currency") for (name,) in steps),
          f"the pane's steps are named after their attributes: {steps[-3:]}")
    check(editor_warnings(d) == [], f"no editor warnings: {editor_warnings(d)}")
    d.screenshot("edited")
    d.exit_program()

    # The file holds each value in its own kind.
    checks = [
        ("K Text", "text_value", ["clicked away"]),
        ("K Phone", "text_value", ["555-1234"]),
        ("K Email", "text_value", ["ann@example.org"]),
        ("K Number", "number_value", [1250]),
        ("K Currency", "number_value", [1250]),
        ("K Duration", "number_value", [3 * 3600 * 10 ** 6]),
        ("K Single", "text_value", ["Two"]),
        ("K Fixed", "number_value", [1]),
        ("K Colour", "number_value", [4]),
        ("K Checkbox", "number_value", [1]),
        ("K Rating", "number_value", [1]),
    ]
    for title, column, expected in checks:
        values = stored(notebook, note, title, column)
        check(values == expected, f"{title} stored as {expected}: {values}")
    check(len(stored(notebook, note, "K Date", "number_value")) == 1, "K Date stored")
    multi = sorted(stored(notebook, note, "K Multi", "text_value"))
    check(multi == ["Blue", "Red"], f"K Multi stored as its two items: {multi}")

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.open_note(NOTE)
    d.click(d.note_row(NOTE))
    wait_until(lambda: d.attribute_cell("K Rating") is not None, "the rows after the restart")
    for caption, _, expected in TYPED[1:] + PICKED:
        check(d.attribute_text(caption) == expected, f"after the restart {caption} shows {expected!r}: "
              f"{d.attribute_text(caption)!r}")
    check(d.attribute_text("K Text") == "clicked away", "K Text after the restart")
    check(ticked(d) == ["Blue", "Red"], f"K Multi after the restart: {d.attribute_text('K Multi')!r}")
    check(d.attribute_cell("K Checkbox").checked, "K Checkbox ticked after the restart")
    check(d.attribute_text("K Rating") == "\u2605" + "\u2606" * 4, "one star after the restart")
    d.screenshot("after-restart")
    d.exit_program()


run(journey)
