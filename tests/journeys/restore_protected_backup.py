#!/usr/bin/python3
"""A protected notebook's backup taken back: File > Open Backup... asks the password of the
backup, and "Revert to This Backup.." puts it in the notebook's place and opens it without
asking again (it is the same file, and the person just gave its password): the restored
notebook shows the backup's notes. The next start asks once."""

import time

from journey import JourneyFailure, check, run, wait_until
from password_kill import set_protection
from restore_backup import backups, restored_shown, revert_over_notebook

PASSWORD = "Back-up 9"
PROMPT = "Notebook Password"


def protect(d, notebook):
    set_protection(d, PASSWORD)
    d.window_closed("Password Protection")

    wait_until(lambda: encrypted(notebook.path), "the notebook file encrypted", timeout=30)


def new_note(d, title):
    """Insert > Note with its title; the file is encrypted, so the outline tells it is made."""
    d.menu("Insert", "Note")
    d.type(title)
    d.key("Return")
    wait_until(lambda: d.row_shown(title), f"{title!r} in the outline")


def answer_prompt(d, timeout):
    """Answers the password prompt that shows within the timeout; False where none showed."""
    try:
        prompt = wait_until(lambda: next((w for w in d.windows() if w.name == PROMPT
                                          and w.showing), None), "the password prompt",
                            timeout=timeout)
    except JourneyFailure:
        return False
    d.type_into(d.find("password text", "Enter Password:", within=prompt), PASSWORD)
    d.key("Return")
    d.window_closed(PROMPT, timeout=30)
    return True


def encrypted(path):
    with open(path, "rb") as f:
        return not f.read(16).startswith(b"SQLite format 3")


def journey(d, args):
    notebook = d.start_with_notebook("Journal")
    protect(d, notebook)
    new_note(d, "Alpha")
    made = wait_until(lambda: backups(d), "the backup the first change makes", timeout=60)
    # The copy is written by a worker: whole once it stops growing.
    time.sleep(3)
    new_note(d, "Later")

    d.menu("File", "Open Backup...")
    chooser = d.window("Open Backup")
    d.type_into(d.find("text", "File name:", within=chooser), made[0])
    d.key("Return")
    check(answer_prompt(d, 30), "the backup's password was not asked")
    # The notebook itself is open: opening its backup closes it first, after asking.
    question = d.window("Kestrin", timeout=30)
    d.click(d.find("push button", "Open Backup", within=question))
    main = d.main_window(timeout=60)
    revert = d.find("push button", "Revert to This Backup..", within=main, timeout=60)

    revert_over_notebook(d, revert)
    asked = answer_prompt(d, 10)
    if asked:
        d.screenshot("asked-again")
    check(not asked, "the restored notebook asks again for the password the backup was opened with")
    restored_shown(d)
    check(encrypted(notebook.path), "the restored notebook file is not encrypted")
    check(not d.row_shown("Later"), "the restored notebook shows the note made after the backup")
    d.exit_program()
    d.start_kestrin()
    check(answer_prompt(d, 60), "the restored notebook's password was not asked at the start")
    wait_until(lambda: d.main_window().name.endswith("Section 1 - Kestrin"),
               "the restored notebook shown at the start", timeout=60)
    wait_until(lambda: d.row_shown("Alpha"), "the restored note at the start")
    check(not d.row_shown("Later"), "the note made after the backup is back at the start")
    d.exit_program()


run(journey)
