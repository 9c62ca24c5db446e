#!/usr/bin/python3
"""Delimited files written by Python's csv module imported through File > Import...: a file of
100,000 rows shows its progress on a window that keeps drawing, Esc stops it with a message and
the list counts what is really there; a small file's Priority and Due Date (ISO 8601) columns
land in those attributes though the note list shows neither."""

import csv
import os
import subprocess
import time

from journey import check, run, wait_until

BIG_ROWS = 100_000
# The indicators sit at the window's lower left, on the status bar or floating above it.
PROGRESS_STRIP_HEIGHT = 40
TASKS = [("Pay rent", 2, "2024-01-02"), ("Water plants", 0, "2024-03-04T05:06:07"),
         ("Call Ann", 0, "2024-12-31 23:30")]


def write_csv(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f)
        writer.writerow(["Title", "Priority", "Due Date"])
        writer.writerows(rows)


def region_signature(d, shot, box):
    """ImageMagick's signature of a box (x, y, width, height) of a screenshot."""
    x, y, w, h = box
    result = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format",
                             "%#", "info:"], env=d.env, capture_output=True, text=True,
                            timeout=30)
    return result.stdout.strip()


def shows_progress(d, window_box, before_strip, before_dialog, dialog_box, name):
    """A screenshot whose lower-left strip of the window differs from before the import (the
    indicator) and where the dialog was the window shows again; its strip's signature."""
    shot = d.screenshot(name)
    strip = region_signature(d, shot, progress_strip(window_box))
    if strip != before_strip and region_signature(d, shot, dialog_box) != before_dialog:
        return strip
    return None


def progress_strip(window_box):
    x, y, w, h = window_box
    return (x, y + h - PROGRESS_STRIP_HEIGHT, w // 3, PROGRESS_STRIP_HEIGHT)


def message_box(d, text):
    def pick():
        for w in d.windows():
            if w.role in ("dialog", "alert") and w.showing and d.find_all(
                    "label", text, within=w, contains=True):
                return w
        return None

    return wait_until(pick, f"the message {text!r}", timeout=60)


def attribute_numbers(notebook, title):
    rows = notebook.query(
        "SELECT a.title, v.number_value FROM attribute_value v "
        "JOIN attribute a ON a.id = v.attribute_id "
        "WHERE a.title IN ('Priority', 'Due Date') AND v.note_id = ?",
        (notebook.note_id_by_title(title),))
    return dict(rows)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    titles_before = sorted(notebook.titles())
    window = d.main_window()

    big = os.path.join(d.home, "big.csv")
    write_csv(big, ((f"Row {i}", i % 3, f"2024-{1 + i % 12:02d}-{1 + i % 28:02d}")
                    for i in range(BIG_ROWS)))
    d.import_file("Delimited (CSV) Text File", big)
    settings = d.window("CSV Import")
    dialog_box = tuple(settings.extents())
    window_box = tuple(window.extents())
    before = d.screenshot("csv-settings")
    before_strip = region_signature(d, before, progress_strip(window_box))
    before_dialog = region_signature(d, before, dialog_box)
    d.click(d.find("push button", "OK", within=settings))

    # What the screen shows of the progress (the bus's side is busy_import.py's).
    # Where the dialog was the window is drawn again, and the count at its lower left moves on.
    shots = iter(range(1000))
    first = wait_until(lambda: shows_progress(d, window_box, before_strip, before_dialog,
                                              dialog_box, f"csv-progress-{next(shots)}"),
                       "the import's progress on a repainted window", timeout=30)
    wait_until(lambda: shows_progress(d, window_box, first, before_dialog, dialog_box,
                                      f"csv-progress-{next(shots)}"),
               "the progress count moving on", timeout=30)

    d.key("Escape")
    box_window = message_box(d, "cancelled")
    d.screenshot("csv-cancelled")
    d.click(d.find("push button", "OK", within=box_window))
    check(sorted(notebook.titles()) == titles_before, "the cancelled import left notes behind")
    # The list counts the one note it holds again.
    d.find("label", " 1 note", within=window, contains=True, timeout=30)
    check(not d.find_all("label", "Importing notes", within=window, contains=True),
          "the progress stays on the window after the import")

    tasks = os.path.join(d.home, "tasks.csv")
    write_csv(tasks, TASKS)
    d.import_file("Delimited (CSV) Text File", tasks)
    settings = d.window("CSV Import")
    d.click(d.find("push button", "OK", within=settings))
    d.window_closed("CSV Import")
    for title, _, _ in TASKS:
        d.note_row(title, timeout=60)
    d.screenshot("csv-tasks")
    expected = {"Pay rent": (2, time.mktime((2024, 1, 2, 0, 0, 0, 0, 0, -1))),
                "Water plants": (0, time.mktime((2024, 3, 4, 5, 6, 7, 0, 0, -1))),
                "Call Ann": (0, time.mktime((2024, 12, 31, 23, 30, 0, 0, 0, -1)))}
    for title, (priority, due) in expected.items():
        values = attribute_numbers(notebook, title)
        check(values.get("Priority") == priority,
              f"{title!r} has the priority {values.get('Priority')!r}, not {priority}")
        check(values.get("Due Date") is not None and abs(values["Due Date"] - due) < 1,
              f"{title!r} is due at {values.get('Due Date')!r}, not {due}")
    d.exit_program()


if __name__ == "__main__":
    run(journey)
