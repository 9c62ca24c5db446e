#!/usr/bin/python3
"""The filter bar counts the notes of the outline as they come, and the notes it lets through: a
quick filter that matches one note of three says "1 note", and with the filter cleared every
note is back in the outline."""

from journey import check, run, wait_until


def labels(d):
    return [label.name.strip() for label in d.find_all("label", within=d.main_window())]


def outline_titles(d):
    return [cell.name for cell in d.find_all("table cell", within=d.notes())]


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Second", "Third")
    d.click(d.note_row("Note"))
    wait_until(lambda: "3 notes" in labels(d), "the filter bar counting 3 notes", timeout=20)

    d.click(d.find("text", "Filter Notes", within=d.main_window(), contains=True))
    d.type("Third")
    wait_until(lambda: "1 note" in labels(d), "the filter bar saying 1 note", timeout=20)
    d.screenshot("filtered")
    d.key("Escape")
    wait_until(lambda: "1 note" not in labels(d), "the count of the filter to go", timeout=20)
    wait_until(lambda: {"Note", "Second", "Third"} <= set(outline_titles(d)),
               "every note in the outline again", timeout=20)
    check(len(notebook.titles()) >= 3, "the notes are stored")
    d.exit_program()


run(journey)
