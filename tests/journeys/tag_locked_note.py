#!/usr/bin/python3
"""Two notes selected, one of them locked (Edit > Lock Note), and a tag typed into the tag
strip with Enter: the program says in a message box that one of the selected notes was left
as it is; the open note takes the tag, the locked one keeps none, in the file too after the
program ends."""

from journey import check, run, wait_until

SKIPPED = "1 of the selected notes is locked or may not be edited"


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Open one")
    d.click(d.note_row("Note"))
    d.menu("Edit", "Lock Note")

    d.click(d.note_row("Note"))
    d.xdotool("keydown", "ctrl")
    d.click(d.note_row("Open one"))
    d.xdotool("keyup", "ctrl")
    wait_until(lambda: d.note_row("Note").has_state("selected") and
               d.note_row("Open one").has_state("selected"), "both notes selected")
    d.click_tag_strip()
    d.type("urgent")
    d.key("Return")

    box, text = d.message_box(timeout=10)
    d.screenshot("skipped")
    check(SKIPPED in text, f"the message box says {text!r}")
    d.key("Return")
    wait_until(lambda: d.shown_message_box() is None, "the message box closed")

    wait_until(lambda: notebook.tags_of("Open one") == ["urgent"], "the open note tagged",
               timeout=10)
    check(notebook.tags_of("Note") == [], f"the locked note carries {notebook.tags_of('Note')!r}")
    d.exit_program()
    check(notebook.tags_of("Open one") == ["urgent"],
          f"the open note keeps {notebook.tags_of('Open one')!r}")
    check(notebook.tags_of("Note") == [], f"the locked note keeps {notebook.tags_of('Note')!r}")


run(journey)
