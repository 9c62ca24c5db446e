#!/usr/bin/python3
"""Words typed and the disk full before the page stores them, then Ctrl+N and a title at once:
the words' refusal is told beside the note and the new note's refusal in a box over it. Each
closes on its OK, the aside one too while the other box shows (it stayed out of reach, its OK
doing nothing), and neither comes back; the words stay held for their note."""

import os
import time

from journey import check, run, wait_until
from storage_faults import small_disk

STORED = "Words stored"
HELD = " and words typed as the disk filled"


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder) as disk:
        notebook = d.start_with_notebook()
        d.open_note()
        d.click(d.editor())
        d.type(STORED)
        wait_until(lambda: STORED in (notebook.text_of("Note") or ""), "the words stored",
                   timeout=30)
        disk.fill()
        d.type(HELD)
        d.key("ctrl+n")
        d.type("Sage")
        told = 0
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            shown = d.shown_message_box()
            if shown is None:
                time.sleep(0.3)
                continue
            box = shown[0]
            told += 1
            d.screenshot(f"told-{told}")
            check(told <= 2, f"{told} messages for one full disk")
            d.click(d.find("push button", "OK", within=box))
            wait_until(lambda: not box.showing, "the message to close", timeout=10)
            deadline = time.monotonic() + 10
        check(told >= 1, "the refusal was never told")
        disk.free()
        d.exit_program()
        check(STORED + HELD in (notebook.text_of("Note") or ""), "the note lost its held words")


run(journey)
