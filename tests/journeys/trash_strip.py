#!/usr/bin/python3
"""The trash says what it is and empties from its own band: a note moved to the trash, View >
Trash shows the band "These items are in the Trash..." with "Empty Trash" and the way back; Empty
Trash asks, and the note is gone from the file; the way back shows the section again. A hoisted
note has its band, whose De-Hoist shows the whole outline again."""

import subprocess
import time

from journey import check, run, wait_until

TRASH_TEXT = "These items are in the Trash. They will be permanently deleted after 30 days."


def notes_in_trash(notebook):
    return notebook.query("SELECT COUNT(*) FROM note n JOIN section s ON s.id = n.section_id "
                          "WHERE s.title = 'Deleted Notes' AND s.origin = 0")[0][0]


def pixel(d, path, x, y):
    """The red, green and blue of a screenshot's pixel."""
    text = subprocess.run(["convert", path, "-format", f"%[fx:int(255*p{{{x},{y}}}.r)],"
                           f"%[fx:int(255*p{{{x},{y}}}.g)],%[fx:int(255*p{{{x},{y}}}.b)]", "info:"],
                          capture_output=True, text=True, timeout=30).stdout
    return tuple(int(v) for v in text.split(","))


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Keep")
    note_id = notebook.note_id_by_title("Note")
    d.click(d.note_row("Note"))
    d.menu("Edit", "Delete")
    question = d.window("Kestrin")
    d.click(d.find("push button", "Move to Trash", within=question))
    wait_until(lambda: notes_in_trash(notebook) == 1, "the note in the trash", timeout=10)

    # An ordinary section has no band.
    main = d.main_window()
    check(not d.find_all("label", TRASH_TEXT, within=main), "Section 1 shows no trash band")

    d.menu("View", "Trash")
    main = d.main_window()
    label = d.find("label", TRASH_TEXT, within=main)
    empty = d.find("push button", "Empty Trash", within=main)
    d.find("push button", "Exit special section", within=main)
    shot = d.screenshot("trash-band")
    # The band is the light skin's warning yellow, beside the text and under it alike.
    x, y, w, h = label.extents()
    colour = pixel(d, shot, x + w - 4, y + h // 2)
    check(colour == (255, 244, 206), f"the band is painted warning yellow, not {colour}")

    # The tab's own menu has the command as well (kept for a look: the bus does not list the
    # pop-up); Esc closes it unused.
    d.click(d.find("page tab", "Deleted Notes", within=main), button=3)
    time.sleep(0.5)
    d.screenshot("trash-tab-menu")
    d.key("Escape")

    d.click(empty)
    question = d.window("Kestrin")
    d.click(d.find("push button", "Empty Trash", within=question))
    wait_until(lambda: not notebook.query("SELECT 1 FROM note WHERE id = ?", (note_id,)),
               "the trashed note gone from the file", timeout=15)
    check(notebook.note_id_by_title("Keep") is not None, "the note outside the trash stays")
    d.screenshot("trash-emptied")

    d.click(d.find("push button", "Exit special section", within=d.main_window()))
    wait_until(lambda: d.main_window().name.endswith("Section 1 - Kestrin"),
               f"Section 1 shown again (the window says {d.main_window().name!r})")
    wait_until(lambda: d.row_shown("Keep"), "the section's note in the outline")
    # The band went with the trash view.
    time.sleep(0.5)
    check(not d.find_all("label", TRASH_TEXT, within=d.main_window()),
          "the section shows no trash band")

    d.click(d.note_row("Keep"))
    d.menu("Tools", "Hoist")
    main = d.main_window()
    d.find("label", "Hoisting 'Keep'", within=main)
    d.screenshot("hoist-band")
    d.click(d.find("push button", "De-Hoist", within=main))
    wait_until(lambda: not d.find_all("label", "Hoisting 'Keep'", within=d.main_window()),
               "the hoist band gone after De-Hoist")
    wait_until(lambda: d.row_shown("Keep"), "the whole outline again")
    d.exit_program()


run(journey)
