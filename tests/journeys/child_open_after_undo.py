#!/usr/bin/python3
"""A child made by Ctrl+Enter opens its parent, and the parent stays open when Undo rebuilds the
outline: once after a rename of the parent is undone, once after the child is deleted and
brought back by Ctrl+Z, when the restored child is the note shown."""

import time

from journey import check, run, wait_until


def parent_of(notebook, title):
    rows = notebook.query("SELECT p.id FROM note n JOIN note p ON p.id = n.parent_id "
                          "WHERE n.id = ?", (notebook.note_id_by_title(title),))
    return rows[0][0] if rows else None


def journey(d, args):
    notebook = d.start_with_notebook()
    d.click(d.note_row("Note"))
    wait_until(lambda: "Note - " in d.main_window().name, "the note shown")
    d.key("ctrl+Return")
    d.type("Kid")
    d.key("Return")
    wait_until(lambda: "Kid" in notebook.titles(), "'Kid' stored")
    check(parent_of(notebook, "Kid") == notebook.note_id_by_title("Note"), "'Kid' is not under 'Note'")
    wait_until(lambda: d.row_shown("Kid"), "'Kid' shown under its parent")

    # A rename undone rebuilds the outline: the parent opened for its new child stays open.
    d.click(d.note_row("Note"))
    time.sleep(1)  # longer than a double click: F2 edits the title
    d.key("F2", "ctrl+a")
    d.type("Renamed")
    d.key("Return")
    wait_until(lambda: "Renamed" in notebook.titles(), "the rename stored")
    d.key("ctrl+z")
    wait_until(lambda: "Note" in notebook.titles(), "the rename undone")
    time.sleep(1)
    d.screenshot("after-undo-rename")
    check(d.row_shown("Kid"), "after Undo of the rename the parent is closed: 'Kid' is hidden")

    # The only child deleted and taken back: it shows again, under its open parent, as the note
    # picked.
    d.click(d.note_row("Kid"))
    wait_until(lambda: "Kid - " in d.main_window().name, "'Kid' shown")
    d.key("Delete")
    question = d.window("Kestrin")
    d.click(d.find("push button", "Move to Trash", within=question))
    d.window_closed("Kestrin")
    wait_until(lambda: not d.row_shown("Kid"), "'Kid' gone from the outline")
    d.key("ctrl+z")
    wait_until(lambda: parent_of(notebook, "Kid") == notebook.note_id_by_title("Note"),
               "'Kid' back under 'Note' in the file", timeout=10)
    wait_until(lambda: d.row_shown("Kid"), "'Kid' shown again after Ctrl+Z", timeout=10)
    wait_until(lambda: "Kid - " in d.main_window().name, "'Kid' the note shown after Ctrl+Z",
               timeout=10)
    d.screenshot("after-undo-delete")
    d.exit_program()


run(journey)
