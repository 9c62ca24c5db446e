#!/usr/bin/python3
"""File > Password Protection while the notebook's file is moved away (or deleted, or another
file put at its name): the program says the file was moved and changes nothing. The notebook
stays open on its own file, keeps taking the person's words, and once the file is back it holds
them, still without a password."""

import os

from journey import check, run, wait_until
from storage_faults import words_stored_on_small_disk

BEFORE = "Words before the move"
AFTER = " and words after it"


def journey(d, args):
    with words_stored_on_small_disk(d, BEFORE) as (notebook, disk):
        disk.move_away(notebook.path)
        d.menu("File", "Password Protection...")
        dialog = d.window("Password Protection")
        box = d.find("check box", "Protect this notebook with a password", within=dialog)
        d.click(box)
        wait_until(lambda: box.checked, "the check box set")
        for field in ("Password:", "Confirm password:"):
            edit = d.find("password text", field, within=dialog)
            wait_until(lambda: edit.enabled, f"the {field} field enabled")
            d.click(edit)
            d.type("Moved-Pass 3")
        d.click(d.find("push button", "OK", within=dialog))
        message, said = d.message_box(timeout=30)
        d.screenshot("refused")
        check("moved or deleted" in said, f"the message does not say the file moved: {said!r}")
        d.click(d.find("push button", "OK", within=message))
        wait_until(lambda: d.shown_message_box() is None, "no message left", timeout=10)
        disk.move_back(notebook.path)
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(AFTER)
        wait_until(lambda: BEFORE + AFTER in (notebook.text_of("Note") or ""),
                   "the words after the move stored", timeout=30)
        d.exit_program()
        check(BEFORE + AFTER in (notebook.text_of("Note") or ""), "the note lost words")
        check(not os.path.exists(notebook.path + ".bak"), "a backup of the change is left")


run(journey)
