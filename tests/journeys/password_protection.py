#!/usr/bin/python3
"""File > Password Protection...: the notebook file is encrypted; at the next start the program
asks for the password, refuses a wrong one with its message and asks again without touching
the file, and opens the notebook with the right one."""

import hashlib
import os

from journey import check, run, wait_until
from password_kill import set_protection

PASSWORD = "Tr0ub4dor&3"
# Passwords are case-sensitive: the same letters in other case are wrong.
WRONG_PASSWORD = PASSWORD.lower()
FOLDER = "Plans"
NOTE = "Secret plans.txt"
TEXT = "The treasure lies under the old oak."
WRONG_PASSWORD_MESSAGE = "The password you entered does not match! Please try again."


def message_box(d, text):
    """The program's message box that shows the text."""

    def pick():
        for w in d.windows():
            if w.role in ("dialog", "alert") and w.showing and d.find_all("label", text, within=w):
                return w
        return None

    return wait_until(pick, f"the message {text!r}")


def unnamed_controls(d, window):
    """The controls of the window that a screen reader could not name."""
    return [acc for role in ("push button", "check box", "text", "password text")
            for acc in d.find_all(role, within=window) if not acc.name]


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def check_no_plaintext(folder):
    """No file of the notebooks' folder shows the notebook's texts or an unencrypted database."""
    for name in os.listdir(folder):
        data = file_bytes(os.path.join(folder, name))
        for plain in (b"SQLite format 3", NOTE.encode(), TEXT.encode(), b"treasure"):
            check(plain not in data, f"{name} holds {plain!r} in plain text")


def journey(d, args):
    notebook = d.start_with_notebook()
    folder = os.path.join(d.home, "Documents", FOLDER)
    os.makedirs(folder)
    with open(os.path.join(folder, NOTE), "w") as f:
        f.write(TEXT + "\n")
    d.import_folder(folder)
    wait_until(lambda: TEXT in (notebook.content_of(NOTE) or ""), "the imported note stored")

    set_protection(d, PASSWORD)
    d.window_closed("Password Protection")
    wait_until(lambda: not file_bytes(notebook.path).startswith(b"SQLite format 3"),
               "the notebook file encrypted", timeout=30)
    d.exit_program()
    check_no_plaintext(os.path.dirname(notebook.path))
    stored = hashlib.sha256(file_bytes(notebook.path)).hexdigest()

    # The program reopens the last notebook, so it asks for its password.
    d.start_kestrin()
    prompt = d.window("Notebook Password", timeout=60)
    d.find("label", "Opening protected notebook:", within=prompt)
    field = d.find("password text", "Enter Password:", within=prompt)
    wait_until(lambda: field.focused, "the focus in the password field")
    unnamed = unnamed_controls(d, prompt)
    check(not unnamed, f"the password prompt has controls without a name: {unnamed!r}")
    d.screenshot("password-asked")
    d.type(WRONG_PASSWORD)
    d.key("Return")
    refusal = message_box(d, WRONG_PASSWORD_MESSAGE)
    d.screenshot("wrong-password")
    d.click(d.find("push button", "OK", within=refusal))
    prompt = d.window("Notebook Password")
    field = d.find("password text", "Enter Password:", within=prompt)
    wait_until(lambda: field.focused, "the focus in the password field, asked again")
    check(hashlib.sha256(file_bytes(notebook.path)).hexdigest() == stored,
          "a wrong password changed the notebook file")
    check(d.main_window().name == "Kestrin",
          f"with a wrong password the window shows {d.main_window().name!r}")

    # Asked again, the box holds nothing typed before: the right password is all it gets.
    d.type(PASSWORD)
    d.key("Return")
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    if not d.find_all("table cell", NOTE, within=d.notes()):
        # The imported note lies under the folder's note: open that branch from the keyboard.
        d.click(d.note_row(FOLDER))
        d.key("Right")
    d.click(d.note_row(NOTE))
    wait_until(lambda: TEXT in d.editor_text(), "the note's text in the editor")
    d.screenshot("opened")
    d.exit_program()
    check_no_plaintext(os.path.dirname(notebook.path))


run(journey)
