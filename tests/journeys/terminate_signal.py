#!/usr/bin/python3
"""A terminate signal from the system ends the program as File > Exit does, whatever it shows:
after the main dialogs were each shown and closed (and the notebook renamed), and with a dialog
still open. Each time the program exits with 0, writes its settings and the notebook keeps the
edits."""

import os

from journey import Notebook, check, run, wait_until

FIRST = "Words before the dialogs"
SECOND = "Words before the open font dialog"
THIRD = "Words before the open options dialog"
RENAMED = "Diary"

# Menu paths of dialogs shown and closed again with Escape before the signal.
CLOSED_WITH_ESCAPE = [
    ("Format", "Font...", "Font"),
    ("Format", "Paragraph...", "Paragraph"),
    ("Tools", "Find...", "Find"),
    ("Tools", "Keyboard Shortcuts...", "Keyboard Shortcuts"),
    ("Tools", "Options...", "Options"),
]


def stored(notebook, words):
    return any(words in content for content in notebook.contents().values())


def type_stored(d, notebook, words):
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + words)
    wait_until(lambda: stored(notebook, words), f"{words!r} stored", timeout=30)


def show_and_close(d, path, title):
    if path[0] in ("Format", "Table"):
        d.click(d.editor())
    d.menu(*path)
    dialog = d.window(title)
    d.key("Escape")
    wait_until(lambda: not dialog.showing, f"the {title} dialog to close")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    type_stored(d, notebook, FIRST)

    # Every main dialog shown and closed, a table inserted, the notebook renamed.
    for menu, entry, title in CLOSED_WITH_ESCAPE:
        show_and_close(d, (menu, entry), title)
    d.click(d.editor())
    d.key("ctrl+End")
    d.menu("Table", "Insert")
    table = d.window("Insert Table")
    d.click(d.find("push button", "OK", within=table))
    d.window_closed("Insert Table")
    wait_until(lambda: stored(notebook, "<table"), "the table stored", timeout=30)
    d.menu("File", "Notebook Properties...")
    properties = d.window("Notebook Properties")
    name = d.find("text", "File name", within=properties)
    d.click(name)
    d.key("ctrl+a")
    d.type(RENAMED)
    d.click(d.find("push button", "OK", within=properties))
    d.window_closed("Notebook Properties")
    notebook = Notebook(wait_until(lambda: os.path.exists(d.notebook_path(RENAMED))
                                   and d.notebook_path(RENAMED), "the renamed notebook file"))
    d.terminate("after the dialogs were closed")
    check(stored(notebook, FIRST) and stored(notebook, "<table"),
          "the renamed notebook holds the words and the table")

    # A dialog of the editor left open.
    d.start_kestrin()
    d.main_window()
    d.open_note()
    type_stored(d, notebook, SECOND)
    d.click(d.editor())
    d.menu("Format", "Font...")
    d.window("Font")
    d.screenshot("font-open")
    d.terminate("with the Font dialog open")

    # A dialog of the program left open, over a note typed in just before.
    d.start_kestrin()
    d.main_window()
    d.open_note()
    type_stored(d, notebook, THIRD)
    d.menu("Tools", "Options...")
    d.window("Options")
    d.terminate("with the Options dialog open")
    for words in (FIRST, SECOND, THIRD):
        check(stored(notebook, words), f"the notebook holds {words!r}")


run(journey)
