#!/usr/bin/python3
"""The editor's dialogs, confirmed as they open: Format > Font... with the automatic colours
writes no colour, and after Font, Paragraph, Table > Insert and Table > Properties the same
single note stays open in the editor."""

import time

from journey import check, run, wait_until

FIRST = "Words of the first note"
SECOND = "Words of the second note"


def rows(d):
    return d.find_all("table cell", "Note", within=d.notes())


def stored_second(notebook):
    """The stored text of the note that holds the second note's words."""
    for content in notebook.contents().values():
        if SECOND in content:
            return content
    return None


def confirm(d, title, menu_path):
    d.menu(*menu_path)
    dialog = d.window(title)
    d.screenshot("dialog-" + title.replace(" ", "-").lower())
    d.click(d.find("push button", "OK", within=dialog))
    d.window_closed(title)


def same_single_note(d, title):
    """The list selects the second note only and the editor still shows it."""

    def holds():
        selected = [row.has_state("selected") for row in rows(d)]
        return selected == [False, True] and SECOND in d.editor_text()

    wait_until(holds, f"the second note alone selected and shown after {title}", timeout=10)
    # Give a late reselection its chance before the check counts.
    time.sleep(1)
    selected = [row.has_state("selected") for row in rows(d)]
    check(selected == [False, True], f"after {title} the list selects {selected}")
    shown = d.editor_text()
    check(SECOND in shown, f"after {title} the editor shows {shown!r}")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type(FIRST)

    # A second note, opened from the list: the first is the one opened before.
    d.menu("Insert", "Note")
    d.key("Escape")
    wait_until(lambda: len(rows(d)) == 2, "two notes in the list")
    d.click(rows(d)[1])
    wait_until(lambda: FIRST not in d.editor_text(), "the second note in the editor")
    d.click(d.editor())
    d.type(SECOND)
    wait_until(lambda: SECOND in d.editor_text(), "the typed words on the screen")
    wait_until(lambda: stored_second(notebook), "the second note's words stored", timeout=20)

    # Font... over the whole text, confirmed with the colours it shows.
    d.key("ctrl+a")
    d.menu("Format", "Font...")
    font = d.window("Font")
    check(d.find("push button", "Automatic", within=font).showing,
          "the font colour shows as Automatic")
    check(d.find("push button", "None", within=font).showing, "the highlight shows as None")
    d.click(d.find("push button", "OK", within=font))
    d.window_closed("Font")
    same_single_note(d, "Font")
    d.screenshot("after-font")
    d.key("End")
    d.type(" kept")
    wait_until(lambda: "kept" in (stored_second(notebook) or ""),
               "the typing after Font stored in the second note", timeout=20)

    confirm(d, "Paragraph", ("Format", "Paragraph..."))
    same_single_note(d, "Paragraph")

    d.key("ctrl+End")
    confirm(d, "Insert Table", ("Table", "Insert"))
    same_single_note(d, "Insert Table")
    wait_until(lambda: "<table" in (stored_second(notebook) or ""), "the table stored",
               timeout=20)

    confirm(d, "Table Properties", ("Table", "Properties"))
    same_single_note(d, "Table Properties")
    # The keys go on into the note the dialogs came from.
    d.type("celltext")
    wait_until(lambda: "celltext" in d.editor_text(), "the typing after the dialogs on the screen")
    wait_until(lambda: "celltext" in (stored_second(notebook) or ""),
               "the typing after the dialogs stored in the second note", timeout=20)
    d.screenshot("after-dialogs")

    d.exit_program()
    stored = stored_second(notebook) or ""
    check("<table" in stored, f"the notebook holds the table: {stored!r}")
    check("color" not in stored, f"no colour was written: {stored!r}")
    first = [c for c in notebook.contents().values() if FIRST in c]
    check(first and "<table" not in first[0] and "kept" not in first[0],
          f"the first note stays as typed: {first!r}")


run(journey)
