#!/usr/bin/python3
"""The program killed (kill -9) in the middle of File > Password Protection..., at the moments a
person's disk shows it: as the encrypted copy of the notebook appears beside it, and as the old,
unencrypted file stands as "<notebook>.bak" beside the encrypted notebook. Each start after a kill
leaves only the notebook in its folder, before it asks anything: no copy, no unencrypted file. The
notebook opens as the last completed step left it (unprotected after the first kill, with its
password after the second), with every word typed, and a later removal of the password goes
through."""

import os
import re
import time

from journey import check, kill_when, run, wait_until

PASSWORD = "Kill-safe 42"
TEXT = "Words kept through the kill"


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def others(notebook):
    """What the notebooks' folder holds beside the notebook (and its journal while open)."""
    name = os.path.basename(notebook.path)
    return sorted(n for n in os.listdir(os.path.dirname(notebook.path))
                  if n not in (name, name + "-journal"))


def check_alone(notebook, when):
    left = others(notebook)
    check(not left, f"{when} the notebooks' folder still holds {left}")


def set_protection(d, password, watch=None):
    """File > Password Protection..., the box checked with the password twice, or cleared; OK.
    A watch starts just before OK; what it returns is returned."""
    d.menu("File", "Password Protection...")
    dialog = d.window("Password Protection")
    box = d.find("check box", "Protect this notebook with a password", within=dialog)
    if box.checked != bool(password):
        d.click(box)
    if password:
        for field in ("Password:", "Confirm password:"):
            edit = d.find("password text", field, within=dialog)
            wait_until(lambda: edit.enabled, f"the {field} field enabled")
            d.click(edit)
            d.type(password)
    ok = d.find("push button", "OK", within=dialog)
    watching = watch() if watch else None
    d.click(ok)
    return watching


def copy_shown(notebook):
    stem, extension = os.path.splitext(os.path.basename(notebook.path))
    shape = re.compile(re.escape(stem) + r"-[0-9a-f-]{36}" + re.escape(extension) + "$")
    return any(shape.match(n) for n in others(notebook))


def old_file_beside(notebook):
    """The .bak is a file of its own: the encrypted copy has taken the notebook's name."""
    try:
        return os.stat(notebook.path + ".bak").st_ino != os.stat(notebook.path).st_ino
    except FileNotFoundError:
        return False


def open_note_text(d):
    d.click(d.note_row("Note", timeout=60))
    wait_until(lambda: TEXT in d.editor_text(), "the typed words in the editor", timeout=30)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(TEXT)
    wait_until(lambda: TEXT in (notebook.content_of("Note") or ""), "the typed words stored",
               timeout=30)

    # Killed as the encrypted copy appears: the change never finished, so the notebook stays
    # unprotected and opens without a question.
    killed = set_protection(d, PASSWORD, lambda: kill_when(
        d, lambda: copy_shown(notebook), "the encrypted copy beside the notebook"))
    killed()
    d.start_kestrin(notebook.path)
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    check_alone(notebook, "after the kill as the copy appeared,")
    check(file_bytes(notebook.path).startswith(b"SQLite format 3"),
          "the notebook is no longer the unprotected one the last completed step left")
    open_note_text(d)

    # Killed while the old, unencrypted file stands beside the encrypted notebook.
    killed = set_protection(d, PASSWORD, lambda: kill_when(
        d, lambda: old_file_beside(notebook), "the old file beside the encrypted notebook"))
    killed()
    check(others(notebook) == [os.path.basename(notebook.path) + ".bak"],
          f"the kill came as the old file stood beside the notebook: {others(notebook)}")
    d.start_kestrin(notebook.path)
    prompt = d.window("Notebook Password", timeout=60)
    # While the program asks, nothing unencrypted is left beside the notebook.
    check_alone(notebook, "while the password is asked after the kill beside the old file,")
    check(not file_bytes(notebook.path).startswith(b"SQLite format 3"),
          "the notebook is not encrypted though its copy was in place")
    check(TEXT.encode() not in file_bytes(notebook.path), "the notebook holds the words in plain")
    d.type_into(d.find("password text", "Enter Password:", within=prompt), PASSWORD)
    d.key("Return")
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    open_note_text(d)
    d.screenshot("opened-with-password")

    # The password comes off again, with no backup in the way.
    set_protection(d, "")
    d.window_closed("Password Protection")
    wait_until(lambda: file_bytes(notebook.path).startswith(b"SQLite format 3"),
               "the notebook file decrypted", timeout=30)
    time.sleep(1)
    shown = d.shown_message_box()
    check(shown is None, f"the removal of the password was refused: {shown and shown[1]!r}")
    check_alone(notebook, "after the password was removed,")
    d.exit_program()
    check(TEXT in (notebook.content_of("Note") or ""), "the notebook lost the typed words")


if __name__ == "__main__":
    run(journey)
