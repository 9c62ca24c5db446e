#!/usr/bin/python3
"""Insert > Note while the notebook's disk refuses writes (full, then read-only): the program says
so, and the outline keeps no empty row of a note that was never stored; the note the person was
on stays selected and shown with its text. Once the disk takes writes again, Ctrl+N and a title
make a note as ever."""


from journey import check, run, wait_until
from storage_faults import words_stored_on_small_disk

TEXT = "Words of the first note"


def rows(d):
    return [(c.name, c.has_state("selected")) for c in d.find_all("table cell", within=d.notes())]


def journey(d, args):
    with words_stored_on_small_disk(d, TEXT) as (notebook, disk):
        for fault, refuse, take in (("full", disk.fill, disk.free),
                                    ("read-only", disk.make_read_only, disk.make_writable)):
            refuse()
            d.menu("Insert", "Note")
            box, said = d.message_box(timeout=30)
            d.screenshot(f"refused-on-{fault}")
            d.click(d.find("push button", "OK", within=box))
            wait_until(lambda: not box.showing, "the message to close", timeout=10)
            wait_until(lambda: rows(d) == [("Note", True)], f"the outline as it was ({fault})",
                       timeout=10)
            check(TEXT in d.editor_text(),
                  f"on a {fault} disk the editor shows {d.editor_text()!r}, not the note's text")
            take()
        d.click(d.note_row("Note"))
        d.key("ctrl+n")
        d.type("Made later")
        d.key("Return")
        wait_until(lambda: "Made later" in notebook.titles(), "the note made once the disk is back",
                   timeout=30)
        d.exit_program()
        check(TEXT in (notebook.text_of("Note") or ""), "the first note lost its text")


run(journey)
