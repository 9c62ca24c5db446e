#!/usr/bin/python3
"""Edits made through the editor's commands are kept: the Format menu opened by Alt+O offers
Bullets for the note, Tools > Replace... Replace All, and a table from Table > Insert whose
first cell takes the typing; File > Exit, a new start."""

from journey import check, run, wait_until


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type("one two one")
    wait_until(lambda: "one two one" in d.editor_text(), "the typed text on the screen")

    # The Format menu opened from the keyboard offers what applies to the caret in the note.
    d.key("alt+o")
    bar = d.find("menu bar", within=d.main_window())
    bullets = d._menu_entry("Bullets", 10, within=d.find("menu item", "Format", within=bar))
    check(bullets.enabled, "Format > Bullets is enabled with the caret in the note")
    d.key("Escape")
    d.key("Escape")
    d.click(d.editor())

    d.menu("Tools", "Replace...")
    dialog = d.window("Find")
    d.click(d.find("combo box", "Find what:", within=dialog))
    d.key("ctrl+a")
    d.type("one")
    d.click(d.find("combo box", "Replace with:", within=dialog))
    d.type("three")
    d.click(d.find("push button", "Replace All", within=dialog))
    wait_until(lambda: "three two three" in d.editor_text(), "the replacement on the screen")
    d.click(d.find("push button", "Cancel", within=dialog))
    wait_until(lambda: "three two three" in (notebook.text_of("Note") or ""),
               "the replacement in the notebook", timeout=10)

    d.click(d.editor())
    d.key("ctrl+End")
    d.menu("Table", "Insert")
    table = d.window("Insert Table")
    d.click(d.find("push button", "OK", within=table))
    d.type("cell")
    d.screenshot("table")
    d.exit_program()

    content = notebook.content_of("Note") or ""
    check("three two three" in notebook.text_of("Note"), f"the notebook holds {content!r}")
    first_cell = content.split("<td", 1)[-1].split("</td>", 1)[0] if "<td" in content else ""
    check("cell" in first_cell, f"the typing is in the table's first cell: {content!r}")

    d.start_kestrin()
    d.main_window()
    d.open_note()
    wait_until(lambda: "three two three" in d.editor_text() and "cell" in d.editor_text(),
               "the edits in the editor after a restart", timeout=30)
    d.exit_program()


run(journey)
