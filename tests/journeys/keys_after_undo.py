#!/usr/bin/python3
"""Keys typed while an Undo is still finishing act on the undone outline and none is lost: a
note made and titled, both undone, and Enter with a new title queued behind the last Ctrl+Z."""

import time

from journey import check, run, wait_until


def journey(d, args):
    notebook = d.start_with_notebook()
    d.click(d.note_row("Note"))
    wait_until(lambda: "Note - " in d.main_window().name, "the note shown")
    count = len(notebook.titles())
    d.key("Return")
    d.type("Gone")
    d.key("Return")
    wait_until(lambda: "Gone" in notebook.titles(), "'Gone' stored")
    d.click(d.note_row("Gone"))
    time.sleep(1)
    d.key("ctrl+z")
    wait_until(lambda: "Gone" not in notebook.titles(), "the title undone")
    time.sleep(1)
    # The last Undo and the keys after it in one go: they wait in the queue behind the step.
    d.xdotool("key", "ctrl+z", "Return", "A", "f", "t", "e", "r", "Return")
    wait_until(lambda: "After" in notebook.titles(), "'After' stored", timeout=20)
    time.sleep(1)
    titles = notebook.titles()
    check(len(titles) == count + 1, f"the undo and the new note left {titles!r}")
    check("Gone" not in titles, f"a key acted on the undone row: {titles!r}")
    check(d.row_shown("After"), "the new note's row is not shown after the rest")
    d.screenshot("after")
    d.exit_program()


run(journey)
