#!/usr/bin/python3
"""A reminder that is due: a note "Call the plumber", Insert > Reminder, the date the editor
proposes set a day back with the Down key, Enter. The reminder window shows at once with the
note's title readable in its Note column; the notebook file holds the reminder, and after a
restart the window shows it again."""

import time

from journey import check, run, wait_until

TITLE = "Call the plumber"
# The Note column fits the list: far wider than the few pixels of a squeezed column.
MIN_NOTE_COLUMN = 150


def reminder_at(notebook):
    rows = notebook.query(
        "SELECT v.number_value FROM attribute_value v "
        "JOIN attribute a ON a.id = v.attribute_id JOIN attribute t ON t.title = 'Title' "
        "JOIN attribute_value tv ON tv.attribute_id = t.id AND tv.note_id = v.note_id "
        "WHERE a.title = 'Reminder At' AND tv.text_value = ?", (TITLE,))
    return rows[0][0] if rows else None


def check_reminder_window(d, shot):
    window = d.window("1 reminder", timeout=30)
    listing = d.find("tree", "Reminders", within=window)
    row = d.find("table cell", TITLE, within=listing)
    header = d.find("table column header", "Note", within=listing)
    check(header.extents()[2] >= MIN_NOTE_COLUMN and row.extents()[2] >= MIN_NOTE_COLUMN,
          f"the Note column fits the list: header {header.extents()}, cell {row.extents()}")
    d.find("label", TITLE, within=window)
    d.screenshot(shot)
    return window


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, TITLE)
    d.insert_due_reminder()
    stored = wait_until(lambda: reminder_at(notebook), "the reminder stored")
    check(stored <= time.time(), f"the stored reminder {stored} is due")
    check(time.time() - stored < 2 * 86400, f"the stored reminder {stored} is the day before")
    check_reminder_window(d, "reminder-window")

    d.exit_program()
    check(reminder_at(notebook) == stored, "the notebook keeps the reminder after exit")
    d.start_kestrin()
    d.main_window()
    check_reminder_window(d, "reminder-window-after-restart")
    d.exit_program()


run(journey)
