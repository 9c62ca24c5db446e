#!/usr/bin/python3
"""A notebook with a password, its disk full: the words typed since wait in the editor, and the
system ends the program with SIGTERM, which asks nobody. The words are kept for the next start
sealed under the notebook's key, never in the clear. With room again the next start asks the
password, offers the words back, and Restore puts them into their note. With --read-only the
disk turns read-only instead of full. With --damaged a byte of the kept words is changed before
the start: it says so once the password is given, and keeps the file for a later start."""

import base64
import json
import os
import signal

from journey import check, run, wait_until
from password_kill import set_protection
from recovery_offer import asked_once, file_bytes, password_prompt, recovery_files
from storage_faults import fill, small_disk

BEFORE = "Words before the disk stopped"
WAITING = "Words typed past the signal"
PASSWORD = "Sealed 42 tight"


def answer_password(d):
    prompt = password_prompt(d)
    d.type_into(d.find("password text", "Enter Password:", within=prompt), PASSWORD)
    d.key("Return")
    wait_until(lambda: not prompt.showing, "the password prompt to close", timeout=30)


def nothing_in_the_clear(d, notebook, when):
    for path in recovery_files(d) + [notebook.path]:
        check(WAITING.encode() not in file_bytes(path),
              f"{when} {os.path.basename(path)} holds the words in the clear")


def damage(path):
    """One byte of the sealed words changed, the file otherwise as it was."""
    with open(path) as f:
        kept = json.load(f)
    sealed = bytearray(base64.b64decode(kept["sealed"]))
    sealed[len(sealed) // 2] ^= 1
    kept["sealed"] = base64.b64encode(bytes(sealed)).decode()
    with open(path, "w") as f:
        json.dump(kept, f)


def damaged_start(d):
    """The start tells that the kept words do not open, and keeps them."""
    kept = recovery_files(d)
    damage(kept[0])
    d.start_kestrin()
    answer_password(d)
    box, text = d.message_box(timeout=60)
    d.screenshot("not-opened")
    check("could not open" in text and "stays kept" in text,
          f"the start does not say the kept words did not open and stay kept: {text!r}")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message to close", timeout=10)
    asked_once(d)
    check(recovery_files(d) == kept, "the file of words that did not open was not kept")
    d.open_note()
    wait_until(lambda: BEFORE in d.editor_text(), "the note as it was stored", timeout=30)
    check(WAITING not in d.editor_text(), "words that did not open reached the note")
    d.exit_program()


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder) as disk:
        notebook = d.start_with_notebook()
        d.open_note()
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(" " + BEFORE)
        wait_until(lambda: BEFORE in (notebook.content_of("Note") or ""), "the first words stored",
                   timeout=30)
        set_protection(d, PASSWORD)
        d.window_closed("Password Protection")
        wait_until(lambda: not file_bytes(notebook.path).startswith(b"SQLite format 3"),
                   "the notebook encrypted", timeout=60)

        if args.read_only:
            disk.make_read_only()
        else:
            filler = fill(folder)
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(" " + WAITING)
        box, text = d.message_box(timeout=30)
        d.screenshot("refused")
        d.click(d.find("push button", "OK", within=box))
        wait_until(lambda: not box.showing, "the message box to close", timeout=10)
        check(WAITING in d.editor_text(), "the editor lost the words the disk refused")

        os.kill(d.kestrin.pid, signal.SIGTERM)
        code = d.wait_for_exit(60)
        check(code == 0, f"the program ended with {code} on SIGTERM")
        check(len(recovery_files(d)) == 1,
              f"not one recovery file kept the words through the signal: {recovery_files(d)}")
        if args.read_only:
            disk.make_writable()
        else:
            os.remove(filler)
        nothing_in_the_clear(d, notebook, "after the signal")
        if args.damaged:
            damaged_start(d)
            return

        d.start_kestrin()
        # The notebook is opened with its password before its words are offered.
        answer_password(d)
        box, text = d.message_box(timeout=60)
        d.screenshot("offered")
        check("Note" in text and "Journal" in text,
              f"the offer does not name the note and its notebook: {text!r}")
        d.click(d.find("push button", "Restore", within=box))
        wait_until(lambda: not box.showing, "the offer to close", timeout=10)
        asked_once(d)
        check(not recovery_files(d), "the recovery file stays after its words were restored")
        d.open_note()
        wait_until(lambda: WAITING in d.editor_text() and BEFORE in d.editor_text(),
                   "the restored words in their note", timeout=30)
        d.exit_program()
        nothing_in_the_clear(d, notebook, "after the restore")

        # The words are the note's now: a start with the password alone shows them.
        d.start_kestrin()
        answer_password(d)
        d.main_window(timeout=60)
        d.open_note()
        wait_until(lambda: WAITING in d.editor_text(), "the stored words after a start",
                   timeout=30)
        d.exit_program()


def options(parser):
    parser.add_argument("--read-only", action="store_true")
    parser.add_argument("--damaged", action="store_true")


run(journey, options)
