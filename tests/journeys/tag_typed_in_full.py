#!/usr/bin/python3
"""A tag typed in full in a note's tag strip is that tag, though the completion list offers a
longer one beside it: with "Work" and "Work/Planning" in the notebook, "Work" and Enter tag the
note "Work"; Down and Tab take the longer one."""

from journey import check, run, wait_until


def tag_strip(d, typed, *keys):
    d.click_tag_strip()
    d.type(typed)
    for key in keys:
        d.key(key)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    tag_strip(d, "Work/Planning", "Return")
    wait_until(lambda: notebook.tags_of("Note") == ["Planning"], "the note tagged Work/Planning")
    check(sorted(r[0] for r in notebook.query("SELECT name FROM tag")) == ["Planning", "Work"],
          "the notebook holds the tags Work and Work/Planning")

    d.insert_notes(notebook, "Second", "Third")
    d.click(d.note_row("Second"))
    tag_strip(d, "Work", "Return")
    wait_until(lambda: notebook.tags_of("Second"), "a tag stored with Second", timeout=10)
    check(notebook.tags_of("Second") == ["Work"],
          f"'Work' typed in full tagged the note {notebook.tags_of('Second')!r}")

    d.click(d.note_row("Third"))
    tag_strip(d, "Work", "Down", "Tab", "Return")
    wait_until(lambda: notebook.tags_of("Third"), "a tag stored with Third", timeout=10)
    check(notebook.tags_of("Third") == ["Planning"],
          f"Down and Tab took {notebook.tags_of('Third')!r}, not Work/Planning")
    d.exit_program()


run(journey)
