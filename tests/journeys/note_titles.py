#!/usr/bin/python3
"""Titles typed in place: Insert > Note and a title typed at once, F2 on another note; each is
stored without a line break and shown in its outline row."""

from journey import check, known_fault, run, wait_until


def stored_and_shown(d, notebook, title):
    wait_until(lambda: title in notebook.titles(), f"the title {title!r} in the notebook",
               timeout=10)
    d.note_row(title, timeout=5)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.note_row("Note")

    d.menu("Insert", "Note")
    d.type("Monday")
    d.key("Return")
    with known_fault("W112", "a title typed at once into a new note is stored and shown"):
        stored_and_shown(d, notebook, "Monday")
    d.key("Escape")

    d.click(d.note_row("Note"))
    d.key("F2")
    d.key("ctrl+a")
    d.type("Second note")
    d.key("Return")
    with known_fault("W112", "a title typed after F2 is stored and shown"):
        stored_and_shown(d, notebook, "Second note")
    d.key("Escape")
    d.screenshot("titles")
    d.exit_program()

    with known_fault("W112", "no stored title holds a line break"):
        broken = [t for t in notebook.titles() if "\n" in t or "\r" in t]
        check(not broken, f"titles with line breaks: {broken!r}")


run(journey)
