#!/usr/bin/python3
"""Going back and forth between notes, and opening the notebook again: Alt+Left and Alt+Right
return to the notes visited; after a restart the note shown last is selected and shown, and
what is typed goes into it."""

from journey import check, run, wait_until


def selected_titles(d):
    return [cell.name for cell in d.find_all("table cell", within=d.notes())
            if cell.has_state("selected")]


def shows(d, title):
    """The note's row is the selected one and the editor shows its title."""
    wait_until(lambda: selected_titles(d) == [title], f"{title!r} as the only selected row",
               timeout=10)
    wait_until(lambda: title in d.main_window().name, f"{title!r} in the window caption",
               timeout=10)
    wait_until(lambda: any(box.text() == title for box in d.find_all("text", within=d.main_window())),
               f"the note title field showing {title!r}", timeout=30)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Second", "Third")
    d.click(d.note_row("Note"))
    shows(d, "Note")
    d.click(d.note_row("Second"))
    shows(d, "Second")

    d.key("alt+Left")
    shows(d, "Note")
    d.key("alt+Right")
    shows(d, "Second")
    d.exit_program()

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    shows(d, "Second")
    d.click(d.editor())
    d.type("written after the restart")
    wait_until(lambda: "written after the restart" in d.editor_text(), "the typed text in the editor",
               timeout=10)
    d.exit_program()
    stored = notebook.content_of("Second")
    check(stored is not None and "written after the restart" in stored,
          f"the shown note holds {stored!r}")


run(journey)
