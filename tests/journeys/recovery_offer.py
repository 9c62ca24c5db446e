#!/usr/bin/python3
"""What the start's offer of kept words does when the notebook changed meanwhile.

--road password: words typed on a full disk wait in the editor; the person gives the notebook a
password, room comes back just before OK, and the program is killed as the change has finished. The next start's Restore
asks the password, as an open does, and puts the words back into their note; nothing of them is
left in the clear.

--road gone: the program is killed while words wait on a full disk, and the notebook is deleted.
The next start says the notebook is no longer there: Keep for Later offers the words again at the
start after, and Discard ends the offer for good."""

import glob
import os
import signal
import time

from journey import check, kill_when, run, wait_until
from password_kill import set_protection
from storage_faults import fill, small_disk

BEFORE = "Words before the disk filled"
WAITING = "Words waiting for room"
PASSWORD = "Kept 42 safe"


def recovery_files(d):
    return glob.glob(os.path.join(d.env["XDG_DATA_HOME"], "Kestrin 8", "Recovery", "*"))


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def words_wait_on_full_disk(d, notebook, folder):
    """The note's words stored, then more typed on a full disk; returns the filler."""
    d.open_note()
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + BEFORE)
    wait_until(lambda: BEFORE in (notebook.content_of("Note") or ""), "the first words stored",
               timeout=30)
    filler = fill(folder)
    d.type(" " + WAITING)
    box, text = d.message_box(timeout=30)
    check("full" in text, f"the message does not say the disk is full: {text!r}")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)
    check(len(recovery_files(d)) == 1, f"not one recovery file: {recovery_files(d)}")
    return filler


def password_prompt(d):
    """The password question, once it shows; a message in its place fails."""
    def shown():
        for w in d.windows():
            if w.showing and w.name == "Notebook Password":
                return w
        said = d.shown_message_box()
        check(said is None, f"a message instead of the password question: {said and said[1]!r}")
        return None
    return wait_until(shown, "the password question", timeout=60)


def asked_once(d):
    """The workspace reopens the notebook with the password the offer was given, and shows it."""
    def settled():
        if any(w.showing and w.name == "Notebook Password" for w in d.windows()):
            return "asked"
        return "shown" if " - Kestrin" in d.main_window(timeout=60).name else None
    check(wait_until(settled, "the notebook shown or its password asked", timeout=60) == "shown",
          "the password is asked again as the workspace reopens the notebook")


def answer_password(d):
    prompt = password_prompt(d)
    d.type_into(d.find("password text", "Enter Password:", within=prompt), PASSWORD)
    d.key("Return")
    wait_until(lambda: not prompt.showing, "the password prompt to close", timeout=30)


def offer(d, choice):
    box, text = d.message_box(timeout=60)
    d.screenshot("offered-" + choice.replace(" ", "-").lower())
    check("Note" in text and "Journal" in text,
          f"the offer does not name the note and its notebook: {text!r}")
    d.click(d.find("push button", choice, within=box))
    wait_until(lambda: not box.showing, "the offer to close", timeout=10)
    return text


def password_road(d, folder):
    notebook = d.start_with_notebook()
    filler = words_wait_on_full_disk(d, notebook, folder)

    def encrypted_alone():
        names = set(os.listdir(folder)) - {os.path.basename(notebook.path)}
        return (not names and not file_bytes(notebook.path).startswith(b"SQLite format 3"))

    def room_then_kill():
        # Room comes back as the person is about to press OK: the words still wait in the editor.
        os.remove(filler)
        return kill_when(d, encrypted_alone, "the notebook encrypted with nothing beside it")

    killed = set_protection(d, PASSWORD, room_then_kill)
    killed()
    check(recovery_files(d), "no recovery file kept the waiting words through the kill")

    d.start_kestrin()
    offer(d, "Restore")
    answer_password(d)
    asked_once(d)
    check(not recovery_files(d), "the recovery file stays after its words were restored")
    d.open_note()
    wait_until(lambda: WAITING in d.editor_text() and BEFORE in d.editor_text(),
               "the restored words in their note", timeout=30)
    d.exit_program()
    check(WAITING.encode() not in file_bytes(notebook.path),
          "the protected notebook holds the words in the clear")


def gone_road(d, folder):
    notebook = d.start_with_notebook()
    filler = words_wait_on_full_disk(d, notebook, folder)
    os.kill(d.kestrin.pid, signal.SIGKILL)
    d.wait_for_exit(30)
    os.remove(filler)
    os.remove(notebook.path)

    d.start_kestrin()
    text = offer(d, "Keep for Later")
    check("no longer there" in text, f"the offer does not say the notebook is gone: {text!r}")
    check(recovery_files(d), "Keep for Later did not keep the words")
    d.main_window(timeout=60)
    d.exit_program()

    d.start_kestrin()
    offer(d, "Discard")
    check(not recovery_files(d), "the recovery file stays after Discard")
    d.main_window(timeout=60)
    d.exit_program()

    d.start_kestrin()
    d.main_window(timeout=60)
    time.sleep(3)
    shown = d.shown_message_box()
    check(shown is None, f"the offer came again after Discard: {shown and shown[1]!r}")
    check(not os.path.exists(notebook.path), "the start made the deleted notebook again")
    d.exit_program()


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder):
        if args.road == "password":
            password_road(d, folder)
        else:
            gone_road(d, folder)


def options(parser):
    parser.add_argument("--road", choices=("password", "gone"), required=True)


if __name__ == "__main__":
    run(journey, options)
