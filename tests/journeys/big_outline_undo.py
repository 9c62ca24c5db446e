#!/usr/bin/python3
"""Undo of a note inserted at the end of a fully expanded outline of 100,000 notes: once the file
has the note no more, within a second the outline and its count look as they did before the
insert (the row gone, the row above it selected, "100000 notes"). The screen is watched from a
connection of the journey's own: the program is not asked while it works. A note typed at once
after another Undo is stored whole."""

import os
import subprocess
import time

from journey import Notebook, check, run, wait_until
from screen_probe import Screen

NOTES = 100_000
# From the file's change to the outline on screen as it was.
SHOWN_WITHIN_SECONDS = 1.0
SETTLE_SECONDS = 1.5


def make_notebook(d, path):
    maker = os.path.join(os.path.dirname(d.program), "panes", "large_outline_notebook")
    subprocess.run([maker, path, "", str(NOTES)], check=True, capture_output=True, timeout=600)


def note_count(notebook):
    return notebook.query("SELECT COUNT(*) FROM note n JOIN section s ON s.id = n.section_id "
                          "WHERE s.origin = 1")[0][0]


def settled(screen, box):
    """The box once it stayed the same for a while."""
    last, since = screen.grab(box), time.monotonic()
    while time.monotonic() - since < SETTLE_SECONDS:
        time.sleep(0.05)
        shot = screen.grab(box)
        if shot != last:
            last, since = shot, time.monotonic()
    return last


def journey(d, args):
    path = os.path.join(d.home, "Documents", "Big.knb")
    make_notebook(d, path)
    notebook = Notebook(path)
    d.write_settings({"ShowWelcome": False, "FirstRun8": False, "EmptyWorkspaceOnStart": True})
    d.start_kestrin(path)
    d.click(d.note_row("Note 1", timeout=120))
    d.menu("View", "Expand All")
    d.key("End")
    screen = Screen(d.env["DISPLAY"])
    # The outline with the count above it; the pointer rests away from the rows.
    x, y, width, height = d.notes().extents()
    box = (x, y - 30, width, height + 30)
    rest = (x + width + 200, y + height // 2)
    d.xdotool("mousemove", "--sync", *rest)
    before = settled(screen, box)

    d.screenshot("at-the-end")

    d.key("Return")
    d.type("Passing")
    d.key("Return")
    wait_until(lambda: "Passing" in notebook.titles(), "the new note stored", timeout=60)
    check(note_count(notebook) == NOTES + 1, "the new note counted in the file")
    check(settled(screen, box) != before, "the outline shows the new note")
    d.screenshot("inserted")

    d.back_to_outline()
    d.key("ctrl+z")
    wait_until(lambda: "Passing" not in notebook.titles(), "the title undone", timeout=60)
    settled(screen, box)
    d.key("ctrl+z")
    wait_until(lambda: note_count(notebook) == NOTES, "the note undone in the file", timeout=60,
               poll=0.02)
    undone = time.monotonic()
    wait_until(lambda: screen.grab(box) == before,
               "the outline and its count as before the insert", timeout=SHOWN_WITHIN_SECONDS,
               poll=0.02)
    d.screenshot("undone")
    print(f"the outline as before {1000 * (time.monotonic() - undone):.0f} ms after the file",
          flush=True)
    labels = [label.name.strip() for label in d.find_all("label", within=d.main_window())]
    check(f"{NOTES} notes" in labels, f"the window counts {NOTES} notes")

    # Another note undone, and a new one typed at once after the Undo: it lands whole.
    d.key("Return")
    d.type("Second")
    d.key("Return")
    wait_until(lambda: "Second" in notebook.titles(), "the second note stored", timeout=60)
    d.back_to_outline()
    d.key("ctrl+z")
    wait_until(lambda: "Second" not in notebook.titles(), "the second title undone", timeout=60)
    d.key("ctrl+z")
    wait_until(lambda: note_count(notebook) == NOTES, "the second note undone", timeout=60,
               poll=0.02)
    d.key("Return")
    d.type("Right after")
    d.key("Return")
    wait_until(lambda: "Right after" in notebook.titles(), "the note typed after the Undo stored",
               timeout=60)
    check(note_count(notebook) == NOTES + 1, "the note typed after the Undo counted in the file")
    d.screenshot("typed-after-undo")
    d.exit_program()


run(journey)
