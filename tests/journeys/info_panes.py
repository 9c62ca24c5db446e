#!/usr/bin/python3
"""The information panes at work on an ordinary screen: a typo in a Duration row keeps the value
and says why; a multi-select row shows and edits the items its note holds beyond the list; the
Icon row shows its picture; the Attributes pane, the backlinks pane and its popup (which Esc
closes), Global Search and the Notebooks pane fit their captions and values into the room they
have, and every button shows a picture or words. After a restart the file and the rows hold the values."""

import json
import sqlite3
import subprocess
import time
import uuid

from journey import Notebook, _collate_ci, check, run, wait_until

NOTE = "Note"
LINKING = ["Shopping list for the weekend trip", "Quarterly budget review with the garden club"]
ICON_ATTRIBUTE = "e001a013-d8b9-4d32-8d3e-17ce5184af98"
LINKS_ATTRIBUTE = "e001a028-fae6-450f-ada7-fafa3f7f3654"
# A red flag: a picture of many colours beside the name.
ICON = 5
HOURS = 3600 * 10 ** 6


def seed(path):
    """A Duration and a multi-select attribute on every note, the note's values (one of its
    multi-select items no longer in the list), its icon, and two notes that link to it."""
    db = sqlite3.connect(path)
    db.create_collation("KX_CI", _collate_ci)
    ids = {}
    for title, kind, settings in (("K Duration", 19, None),
                                  ("K Multi", 17, {"multiSelect": {"values": ["Red", "Green", "Blue"]}})):
        ids[title] = str(uuid.uuid4())
        db.execute("INSERT INTO attribute(id, origin, type, visible, editable, title, category, data) "
                   "VALUES(?, 1, ?, 1, 1, ?, 'Common', ?)",
                   (ids[title], kind, title, json.dumps(settings) if settings else None))
    notebook = Notebook(path)
    note = notebook.note_id_by_title(NOTE)
    db.execute("INSERT INTO attribute_value(attribute_id, note_id, number_value) VALUES(?, ?, ?)",
               (ids["K Duration"], note, 3 * HOURS))
    for item in ("Green", "Purple"):
        db.execute("INSERT INTO attribute_value(attribute_id, note_id, text_value) VALUES(?, ?, ?)",
                   (ids["K Multi"], note, item))
    db.execute("INSERT INTO attribute_value(attribute_id, note_id, number_value) VALUES(?, ?, ?)",
               (ICON_ATTRIBUTE, note, ICON))
    for title in LINKING:
        db.execute("INSERT INTO attribute_value(attribute_id, note_id, note_id_value) VALUES(?, ?, ?)",
                   (LINKS_ATTRIBUTE, notebook.note_id_by_title(title), note))
    db.commit()
    db.close()
    return note


def stored(notebook, note, title, column):
    return sorted(row[0] for row in notebook.query(
        f"SELECT v.{column} FROM attribute_value v JOIN attribute a ON a.id = v.attribute_id "
        "WHERE a.title = ? AND v.note_id = ?", (title, note)))


def ticked(d):
    """The multi-select row's items, in any order."""
    return sorted(item for item in (d.attribute_text("K Multi") or "").split(", ") if item)


def saturation(d, box, label):
    """The most colourful pixel of a part of the screen, 0 (grey) to 100."""
    x, y, w, h = box
    path = d.screenshot(label)
    out = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "-colorspace", "HSL",
                          "-channel", "G", "-separate", "-format", "%[fx:int(100*maxima)]", "info:"],
                         capture_output=True, text=True, timeout=30).stdout
    return int(out or 0)


def ink_width(d, box, label):
    """How wide the dark marks (the words) are in a part of the screen."""
    x, y, w, h = box
    path = d.screenshot(label)
    out = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace",
                          "Gray", "-threshold", "60%", "-negate", "-format", "%@", "info:"],
                         capture_output=True, text=True, timeout=30).stdout
    return int(out.split("x")[0]) if "x" in out else 0


def inside(inner, outer, slack=1):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox - slack and x + w <= ox + ow + slack


def check_fits(d, label):
    """Item 6: the pane's values end inside the pane, with no sideways scroll bar."""
    pane = d.attributes_pane()
    box = pane.extents()
    for caption in ("Created", "K Duration", "Updated"):
        cell = d.attribute_cell(caption)
        check(inside(cell.extents(), box), f"the {caption} value {cell.extents()} ends inside the "
              f"Attributes pane {box} ({label})")
        check(cell.extents()[0] + cell.extents()[2] <= d.size[0],
              f"the {caption} value {cell.extents()} is on the screen ({label})")
    sideways = [s for s in d.find_all("scroll bar", within=pane)
                if s.extents()[2] > s.extents()[3] > 0]
    check(not sideways, f"the Attributes pane has no sideways scroll bar ({label}): {sideways}")


def marked(d, box, label):
    """Whether a part of the screen holds any marks: a blank one is all of one colour."""
    x, y, w, h = box
    path = d.screenshot(label)
    out = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace",
                          "Gray", "-format", "%[fx:standard_deviation]", "info:"],
                         capture_output=True, text=True, timeout=30).stdout
    return float(out or 0) > 0.03


def check_buttons(d, frame, label):
    """Item 4: each button shows a picture (about square, not blank) or its words, whole."""
    for button in d.find_all("push button", within=frame):
        x, y, w, h = button.extents()
        if w <= 0:
            continue
        picture = w <= 1.6 * h and marked(d, (x + 2, y + 2, max(1, w - 4), max(1, h - 4)), f"button-{label}")
        check(button.name and (picture or w >= 6 * len(button.name)),
              f"the button {button.name!r} {button.extents()} shows a picture or its words whole ({label})")


def check_backlinks(d, frame, label):
    """Item 5: the titles take the list's width, cut with an ellipsis only where it ends."""
    rows = [r for r in d.find_all(None, None, within=frame) if r.name in LINKING or
            any(r.name.startswith(t) for t in LINKING)]
    check(len(rows) >= 2, f"both linking notes listed ({label}): {[r.name for r in rows]}")
    box = frame.extents()
    sideways = [s for s in d.find_all("scroll bar", within=frame) if s.extents()[2] > s.extents()[3] > 0]
    check(not sideways, f"no sideways scroll bar in the backlinks list ({label})")
    for row in rows:
        x, _, w, _ = row.extents()
        check(w >= min(box[2] - 40, 8 * len(row.name)) and x + w <= box[0] + box[2] + 1,
              f"the row {row.name!r} {row.extents()} uses the list's room {box} ({label})")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, *LINKING)
    d.exit_program()
    note = seed(notebook.path)

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.click(d.note_row(NOTE))
    wait_until(lambda: d.attribute_text("K Duration") == "3 hours", "the Duration row showing 3 hours")
    d.screenshot("attributes")
    check_fits(d, "as the pane opens")

    # Item 1: a typo keeps the value, and a message says why.
    d.edit_attribute("K Duration")
    d.key("ctrl+a")
    d.type("banana")
    d.key("Return")
    box, text = d.message_box()
    check("'banana' is not a duration" in text, f"the message says why: {text!r}")
    d.screenshot("typo-message")
    d.key("Return")
    wait_until(lambda: d.shown_message_box() is None, "the message closed")
    wait_until(lambda: d.attribute_text("K Duration") == "3 hours",
               f"the Duration row keeping 3 hours (shows {d.attribute_text('K Duration')!r})")
    check(stored(notebook, note, "K Duration", "number_value") == [3 * HOURS],
          f"the file keeps 3 hours: {stored(notebook, note, 'K Duration', 'number_value')}")
    # A duration that reads is stored as ever.
    d.edit_attribute("K Duration")
    d.key("ctrl+a")
    d.type("1h 30m")
    d.key("Return")
    wait_until(lambda: d.attribute_text("K Duration") == "1 hour 30 minutes",
               f"the Duration row showing 1 hour 30 minutes (shows {d.attribute_text('K Duration')!r})")

    # Item 2: the item the list lacks shows in the row and in the editor, closed and open.
    check(d.attribute_text("K Multi") == "Green, Purple", f"K Multi shows both items: {d.attribute_text('K Multi')!r}")
    x, y, w, h = d.attribute_cell("K Multi").extents()
    one_item = ink_width(d, (x, y, w, h), "multi-row")
    d.edit_attribute("K Multi")
    # The editor covers the cell; its words, short of the arrow, are as wide as the row's.
    closed = ink_width(d, (x + 2, y + 2, w - 24, h - 4), "multi-editor")
    check(closed >= min(one_item, w - 30) - 8, f"the closed editor shows every ticked item, as far "
          f"as it has room: its words {closed} px, the row's {one_item} px, the cell {w} px")
    d.key("alt+Down")
    time.sleep(0.5)
    d.screenshot("multi-open")
    # The item the list lacks is its last, ticked: End, Space takes it away; Home, Space ticks
    # Red; Enter ends the choice.
    d.key("End", "space", "Home", "space", "Return")
    wait_until(lambda: ticked(d) == ["Green", "Red"],
               f"K Multi showing Green and Red (shows {d.attribute_text('K Multi')!r})")
    wait_until(lambda: stored(notebook, note, "K Multi", "text_value") == ["Green", "Red"],
               f"the file holding Red and Green: {stored(notebook, note, 'K Multi', 'text_value')}")

    # Item 3: the Icon row shows the icon's picture and name, not its number.
    icon = d.attribute_cell("Icon")
    check(icon.name and not icon.name.strip().isdigit(), f"the Icon row names its icon: {icon.name!r}")
    x, y, w, h = icon.extents()
    check(saturation(d, (x, y, min(w, h + 4), h), "icon-row") > 30,
          f"the Icon row {icon.extents()} shows a coloured picture")

    # Items 4 and 5: the backlinks pane.
    d.menu("View", "Panes", "Note Backlinks")
    frame = d.find("frame", "Note Backlinks", within=d.main_window())
    wait_until(lambda: frame.extents()[2] > 0, "the Note Backlinks pane on the screen")
    time.sleep(1)
    d.screenshot("backlinks")
    check_backlinks(d, frame, "the pane")
    check_buttons(d, frame, "backlinks")
    d.menu("View", "Panes", "Note Backlinks")
    wait_until(lambda: not frame.showing, "the Note Backlinks pane closed")

    # The other info panes' buttons too, each pane opened and closed again in turn.
    for other in ("Note Structure", "Notebook Revisions"):
        d.menu("View", "Panes", other)
        pane = d.find("frame", other, within=d.main_window())
        wait_until(lambda: pane.extents()[2] > 0, f"the {other} pane on the screen")
        time.sleep(0.5)
        check_buttons(d, pane, other)
        d.menu("View", "Panes", other)
        wait_until(lambda: not pane.showing, f"the {other} pane closed")

    # The popup of the note's "2 backlinks" button is as wide as its titles, within the screen.
    d.click(d.find("push button", "2 backlinks", within=d.main_window()))
    popup = wait_until(lambda: next((w for w in d.windows() if w.showing and "Kestrin" not in w.name
                                     and d.find_all(None, LINKING[0], within=w)), None),
                       "the backlinks popup")
    time.sleep(0.5)
    d.screenshot("backlinks-popup")
    check_backlinks(d, popup, "the popup")
    px, _, pw, _ = popup.extents()
    check(px >= 0 and px + pw <= d.size[0], f"the popup {popup.extents()} is on the screen")
    d.key("Escape")
    wait_until(lambda: not popup.showing, "the backlinks popup closed by Esc", timeout=5)
    d.click(d.find("push button", "2 backlinks", within=d.main_window()))
    wait_until(lambda: popup.showing, "the backlinks popup shown again")
    d.click(d.find("push button", "2 backlinks", within=d.main_window()))
    wait_until(lambda: not popup.showing, "the backlinks popup closed by its button")

    # Item 7: Global Search's scope shows its whole caption.
    d.menu("Tools", "Global Search")
    search = d.find("frame", "Global Search", within=d.main_window())
    scope = d.find("combo box", "Search In", within=search)
    d.screenshot("global-search")
    check(scope.extents()[2] >= 150, f"the scope box {scope.extents()} shows \"In Open Notebooks\"")
    check(inside(scope.extents(), search.extents()), "the scope box lies inside its pane")
    grouping = d.find(None, "By Section", within=search)
    check(inside(grouping.extents(), search.extents()), f"the grouping {grouping.extents()} lies inside its pane")
    d.click(d.find("push button", "Close", within=search))
    wait_until(lambda: not search.showing, "Global Search closed from its header")

    # The Notebooks pane: "Section 1" whole with room to spare.
    pane = d.find("tree", "Notebooks", within=d.main_window())
    d.click(d.find("table cell", "Journal", within=pane))
    d.key("Right")
    section = d.find("table cell", "Section 1", within=pane)
    time.sleep(0.5)
    d.screenshot("notebooks")
    check(section.extents()[2] >= 80 and inside(section.extents(), pane.extents()),
          f"the Section 1 row {section.extents()} has the pane's room {pane.extents()}")

    if not d.find_all("tree", "Attributes", within=d.main_window()):
        d.menu("View", "Panes", "Attributes")
    check_fits(d, "after the other panes")
    d.exit_program()

    check(stored(notebook, note, "K Duration", "number_value") == [90 * 60 * 10 ** 6],
          "the file holds 1 hour 30 minutes")
    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.click(d.note_row(NOTE))
    wait_until(lambda: d.attribute_text("K Duration") == "1 hour 30 minutes", "the Duration row after a restart")
    check(ticked(d) == ["Green", "Red"], f"K Multi after a restart: {d.attribute_text('K Multi')!r}")
    check_fits(d, "after a restart")
    d.screenshot("after-restart")
    d.exit_program()


run(journey)
