#!/usr/bin/python3
"""A notebook that another program changed (its note table has a column more) named on the
command line, then chosen in File > Open: each time the program says in plain words that the
file is no valid notebook, names it, leaves it as it was and goes on running; a good notebook
still opens after it."""

import os
import shutil
import sqlite3

from journey import check, run, wait_until

WORDS = "is not a valid notebook file or is corrupted"


def damaged_copy(notebook, path):
    shutil.copy(notebook.path, path)
    connection = sqlite3.connect(path)
    try:
        connection.execute("ALTER TABLE note ADD COLUMN extra TEXT")
        connection.commit()
    finally:
        connection.close()
    with open(path, "rb") as f:
        return f.read()


def refusal(d, name):
    def pick():
        shown = d.shown_message_box()
        return shown if shown and name in shown[1] else None

    return wait_until(pick, f"the message naming {name}", timeout=60)


def close_refusal(d, name, shot):
    box, text = refusal(d, name)
    d.screenshot(shot)
    check(WORDS in text, f"the message says what is wrong: {text!r}")
    d.key("Return")
    wait_until(lambda: not d.shown_message_box(), "the message to close")
    check(d.running(), "the program is still running")


def open_by_menu(d, path):
    d.menu("File", "Open Notebook...")

    def file_dialog():
        for w in d.windows():
            if w.role in ("dialog", "frame") and w.showing and w.name != d.main_window().name:
                if d.find_all("text", "File name:", within=w):
                    return w
        return None

    dialog = wait_until(file_dialog, "the file dialog")
    d.type_into(d.find("text", "File name:", within=dialog), path)
    d.key("Return")


def journey(d, args):
    notebook = d.start_with_notebook("Journal")
    d.exit_program()
    path = os.path.join(d.home, "Documents", "Damaged.knb")
    before = damaged_copy(notebook, path)

    d.start_kestrin(path)
    close_refusal(d, "Damaged.knb", "refused-at-start")
    open_by_menu(d, path)
    close_refusal(d, "Damaged.knb", "refused-by-menu")
    with open(path, "rb") as f:
        check(f.read() == before, "the refused file keeps every byte")

    # The program goes on as before: the good notebook opens in the window.
    open_by_menu(d, notebook.path)
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.screenshot("good-notebook")
    d.exit_program()


run(journey)
