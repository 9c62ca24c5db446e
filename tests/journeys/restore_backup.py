#!/usr/bin/python3
"""A backup taken back: the first change of a new notebook makes its backup, which holds what was
stored up to then, the title just typed included; after another change, File > Open Backup...
shows the backup with its band "This is a backup copy of 'Journal' from ...", and "Revert to
This Backup.." puts it in the notebook's place: the old notes are back, the later one is gone,
and the notebook as it was stays beside it."""

import fnmatch
import os

from journey import Notebook, check, run, wait_until


def found(d, pattern):
    """The files under the home (its hidden folders too) whose names match."""
    return sorted(os.path.join(folder, name) for folder, _, names in os.walk(d.home)
                  for name in fnmatch.filter(names, pattern))


def backups(d):
    return found(d, "Journal (*).kbk")


def revert_over_notebook(d, revert):
    """Revert to This Backup.. into the notebook's own file, which is suggested, replaced."""
    d.click(revert)
    saving = d.window("Restore Backup As", timeout=30)
    name = d.find("text", "File name:", within=saving)
    wait_until(lambda: name.text().startswith("Journal"), f"Journal suggested (shows {name.text()!r})")
    d.key("Return")
    # The notebook's file is there: the dialog asks before it is replaced.
    asked = d.find("label", "already exists", contains=True, timeout=20)
    question = asked.parent()
    while question.role not in ("dialog", "frame", "alert"):
        question = question.parent()
    d.click(d.find("push button", "Yes", within=question))


def restored_shown(d):
    """The restored notebook shows the backup's note, with no backup band."""
    wait_until(lambda: d.main_window().name.endswith("Section 1 - Kestrin"),
               "the restored notebook shown", timeout=60)
    wait_until(lambda: d.row_shown("Alpha"), "the backup's note in the outline")
    check(not d.find_all("label", "This is a backup copy", within=d.main_window(), contains=True),
          "the restored notebook is no backup: no band")
    d.screenshot("restored")


def journey(d, args):
    notebook = d.start_with_notebook("Journal")
    check(not backups(d), f"no backup before the first change: {backups(d)}")
    d.insert_notes(notebook, "Alpha")
    made = wait_until(lambda: backups(d), "the backup the first change makes", timeout=30)
    check(len(made) == 1, f"one backup: {made}")
    backup = Notebook(made[0])
    # The copy is written by a worker; the file is whole once it has the notebook's tables.
    wait_until(lambda: "Alpha" in backup.titles(),
               f"the backup holding the title typed before it (holds {backup.titles()})", timeout=30)

    d.insert_notes(notebook, "Later")
    check(len(backups(d)) == 1, "the next change within the interval makes no other backup")

    d.menu("File", "Open Backup...")
    chooser = d.window("Open Backup")
    d.type_into(d.find("text", "File name:", within=chooser), made[0])
    d.key("Return")
    # The notebook itself is open: opening its backup closes it first, after asking.
    question = d.window("Kestrin", timeout=30)
    d.click(d.find("push button", "Open Backup", within=question))
    main = d.main_window(timeout=60)
    band = d.find("label", "This is a backup copy of 'Journal' from ", within=main, timeout=60,
                  contains=True)
    revert = d.find("push button", "Revert to This Backup..", within=main)
    d.screenshot("backup-band")
    check(band.showing, "the band shows")

    revert_over_notebook(d, revert)
    restored_shown(d)

    titles = Notebook(d.notebook_path("Journal")).titles()
    check("Alpha" in titles and "Later" not in titles,
          f"the notebook holds the backup's notes, not the later one: {titles}")
    replaced = found(d, "Journal.knb (Replaced by Backup).knb")
    check(len(replaced) == 1, f"the notebook as it was stays beside it: {replaced}")
    check("Later" in Notebook(replaced[0]).titles(), "the replaced notebook keeps the later note")
    d.exit_program()


run(journey)
