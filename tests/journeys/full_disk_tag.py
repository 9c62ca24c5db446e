#!/usr/bin/python3
"""A tag typed into the tag strip with Enter while the notebook's disk is full (a small tmpfs):
a message says the disk is full and that the tags were not changed, it stays until the person
closes it, and the typed tag stays in the strip with the keys, so Enter adds it once there is
room. A second tag refused and the strip left by a click into the text: the message says so
again and the note keeps the tag it has, its text untouched, also after the program ends."""

import time

from journey import check, run, wait_until
from storage_faults import words_stored_on_small_disk

WORDS = "words before"
PROMISES = ("stays in the editor", "is saved when there is room")


def refusal(d):
    """The message that says the disk is full, read without closing it."""
    box, text = d.message_box(timeout=10)
    check("full" in text, f"the message does not say the disk is full: {text!r}")
    check("tags were not changed" in text, f"the message does not say the tags stay: {text!r}")
    for promise in PROMISES:
        check(promise not in text, f"the message promises what a tag does not get: {text!r}")
    return box


def close(d, box):
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)


def journey(d, args):
    with words_stored_on_small_disk(d, WORDS, timeout=20) as (notebook, disk):
        disk.fill()
        d.click_tag_strip()
        d.type("later")
        d.key("Return")
        box = refusal(d)
        check(notebook.tags_of("Note") == [], f"the note carries {notebook.tags_of('Note')!r}")
        # Long after the refusal the message still shows, until the person closes it.
        time.sleep(3)
        check(box.showing, "the message went without being closed")
        d.screenshot("tag-refused")

        # The keys stayed in the strip, with the tag typed there: Enter adds it now.
        disk.free()
        d.key("Return")
        wait_until(lambda: notebook.tags_of("Note") == ["later"], "the tag stored once there "
                   "is room", timeout=10)
        close(d, box)

        # Refused again, and the strip left for the text with the tag still typed in it.
        disk.fill()
        d.click_tag_strip()
        d.type("home")
        d.key("Return")
        box = refusal(d)
        d.click(d.editor())
        time.sleep(1)
        d.screenshot("tag-refused-left")
        close(d, d.message_box(timeout=10)[0])
        check(d.shown_message_box() is None, "a second message box follows the first")
        disk.free()
        d.exit_program()
        check(notebook.tags_of("Note") == ["later"],
              f"after File > Exit the note carries {notebook.tags_of('Note')!r}")
        check((notebook.text_of("Note") or "").strip() == WORDS,
              f"after File > Exit the note holds {notebook.text_of('Note')!r}")


run(journey)
