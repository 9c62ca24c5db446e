#!/usr/bin/python3
"""A new note while the note's own text is already refused and held (the disk full): the program
says so, and the outline keeps no empty row of the note that was never stored; the note the
person was on stays selected and shown with every word typed."""


from journey import check, run, wait_until
from storage_faults import words_stored_on_small_disk

STORED = "Words stored"
HELD = " and words held"


def rows(d):
    return [(c.name, c.has_state("selected")) for c in d.find_all("table cell", within=d.notes())]


def answer(d, what):
    box, said = d.message_box(timeout=30)
    d.screenshot(what)
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message to close", timeout=10)
    return said


def journey(d, args):
    with words_stored_on_small_disk(d, STORED) as (notebook, disk):
        disk.fill()
        d.type(HELD)
        answer(d, "text-refused")
        d.key("ctrl+n")
        answer(d, "new-note-refused")
        wait_until(lambda: rows(d) == [("Note", True)], "the outline as it was", timeout=10)
        check(STORED + HELD in d.editor_text(),
              f"the editor shows {d.editor_text()!r}, not the note's text")
        disk.free()
        d.exit_program()
        check(STORED + HELD in (notebook.text_of("Note") or ""), "the note lost its text")


run(journey)
