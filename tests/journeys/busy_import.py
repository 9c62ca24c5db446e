#!/usr/bin/python3
"""A person and a screen reader during a 10,000-note ENEX import: the reader's questions are
answered within a second all along, it finds the progress bar by its role and reads a count
that grows in its name, a click on the File menu opens the menu with its entries disabled and
Esc closes it again without stopping the import, and the file holds every note afterwards."""

import os
import re
import time

from journey import check, run, wait_until
from enex_import import NOTES, imported_count, write_enex

COUNT = re.compile(r"Importing(?: titles)?: (\d+) of (\d+) notes \(hold ESC to cancel\)")
# A screen reader waits this long for an answer before it gives up on the program.
ANSWER_SECONDS = 1.0


def progress_bars(d, window):
    return [bar for bar in d.find_all("progress bar", within=window) if COUNT.fullmatch(bar.name)]


def journey(d, args):
    enex = os.path.join(d.home, "Export.enex")
    write_enex(enex)
    notebook = d.start_with_notebook()
    d.open_note()
    before = sorted(notebook.titles())
    window = d.main_window()
    file_menu = d.find("menu item", "File", within=d.find("menu bar", within=window))

    d.import_file("Evernote (ENEX) Notebook", enex)

    # Questions while the notes go in: one call on the window, then a walk to the bar.
    answers = []
    counts = []
    menu_tried = False
    started = time.monotonic()
    while time.monotonic() - started < 300:
        asked = time.monotonic()
        window.obj.childCount
        answers.append(time.monotonic() - asked)
        bars = progress_bars(d, window)
        if not bars:
            if counts or imported_count(notebook) == NOTES:
                break  # the import is over
            time.sleep(0.2)
            continue
        counts.append(int(COUNT.fullmatch(bars[0].name).group(1)))
        if not menu_tried and len(counts) >= 2:
            menu_tried = True
            d.screenshot("busy-progress")
            d.click(file_menu)

            def import_entry():
                return (d.find_all("menu item", "Import...", within=file_menu) or [None])[0]

            entry = wait_until(import_entry, "the File menu opened during the import", timeout=5)
            d.screenshot("busy-menu")
            check(not entry.enabled, "File > Import... is offered in the middle of an import")
            d.key("Escape")
            wait_until(lambda: not import_entry(), "the File menu to close", timeout=5)
            check(progress_bars(d, window), "Esc on the open menu stopped the import")
        time.sleep(0.3)

    print(f"counts seen: {counts}")
    check(len(counts) >= 3, f"the progress bar was found only {len(counts)} times: {counts}")
    check(counts[-1] > counts[0], f"the count on the progress bar did not grow: {counts}")
    check(menu_tried, "the import was over before the menu could be tried")

    # The import's last steps (storing, the list built again) answer too.
    while imported_count(notebook) != NOTES and time.monotonic() - started < 400:
        asked = time.monotonic()
        window.obj.childCount
        answers.append(time.monotonic() - asked)
        time.sleep(0.1)
    check(imported_count(notebook) == NOTES, f"not all {NOTES} notes were stored")
    check(set(before) <= set(notebook.titles()), "a note of before the import is gone")
    slow = [round(a, 2) for a in answers if a > ANSWER_SECONDS]
    print(f"answers: {len(answers)}, slowest {max(answers):.2f} s")
    check(not slow, f"the program took {slow} s to answer during the import")
    d.screenshot("busy-done")
    d.exit_program()


if __name__ == "__main__":
    run(journey)
