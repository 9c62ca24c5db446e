#!/usr/bin/python3
"""A hostile HTML file as a note: Insert > Note from File... with a page whose elements nest a
hundred thousand deep. The program keeps running, and the note holds the page's text, the words
at the bottom of the nesting too."""

import os

from journey import check, run, wait_until

DEPTH = 100000
SURFACE = "Surface words"
DEEPEST = "Deepest words"


def make_page(folder):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "deep.html")
    with open(path, "w") as f:
        f.write(f"<html><head><title>Deep</title></head><body><p>{SURFACE}</p>")
        f.write("<div>" * DEPTH + DEEPEST + "</div>" * DEPTH)
        f.write("</body></html>\n")
    return path


def journey(d, args):
    page = make_page(os.path.join(d.home, "Pages"))
    notebook = d.start_with_notebook()
    d.open_note()

    d.menu("Insert", "Note from File...")
    dialog = d.window("Insert Notes From Files")
    d.type_into(d.find("text", "File name:", within=dialog), page)
    d.key("Return")
    d.window_closed("Insert Notes From Files")
    wait_until(lambda: "Deep" in notebook.titles(), "the page's note stored", timeout=120)
    check(d.running(), "the program ended while it read the page")
    text = notebook.text_of("Deep") or ""
    check(SURFACE in text and DEEPEST in text, f"the note holds the page's text, not {text[:300]!r}")

    d.click(d.note_row("Deep"))
    wait_until(lambda: SURFACE in d.editor_text(), "the page's first words in the editor",
               timeout=60)
    # The words below the nesting stand as deep in the editor's page as the note keeps them.
    d.find(None, DEEPEST, within=d.editor(), max_depth=200, timeout=30)
    d.screenshot("deep")
    d.exit_program()


run(journey)
