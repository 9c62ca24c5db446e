#!/usr/bin/python3
"""Words that end without a space, a disk (a 1.2 MB tmpfs) filled, Ctrl+V of a picture at the end
of the paragraph and " river" typed at once: the refused picture takes no key with it, the space
included, for a picture larger than the disk's room and for a small one. Needs root to mount the
tmpfs."""

import os
import subprocess
import time

from storage_faults import small_disk
from journey import JourneyFailure, check, run, wait_until

BEFORE = "pebble"
TYPED = " river"
# Picture sizes the person simulator pastes: one larger than the room left, one that fits the
# tmpfs but not the filled disk.
SIZES = ("700x500", "300x200")


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder, size="1200k") as disk:
        notebook = d.start_with_notebook()
        d.open_note()
        d.click(d.editor())
        d.type(BEFORE)
        wait_until(lambda: BEFORE in (notebook.text_of("Note") or ""), "the first words stored",
                   timeout=20)
        disk.fill()
        want = BEFORE
        for size in SIZES:
            picture = os.path.join(d.home, f"{size}.png")
            subprocess.run(["convert", "-size", size, "xc:", "+noise", "Random", picture],
                           check=True, timeout=60)
            holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png",
                                       "-i", picture], env=d.env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, start_new_session=True)
            d.processes.append(holder)
            time.sleep(1)
            d.key("ctrl+End")
            d.key("ctrl+v")
            d.type(TYPED)
            want += TYPED
            try:
                wait_until(lambda: want in d.editor_text(), f"{want!r} in the editor after the "
                           f"{size} picture", timeout=10)
            except JourneyFailure:
                check(False, f"after the {size} picture the editor shows {d.editor_text()!r}")
            # The paste's message stays until the person closes it: the keys typed after the
            # paste are not the person's answer to it.
            time.sleep(2)
            shown = d.shown_message_box()
            check(shown is not None and "full" in shown[1],
                  f"after the {size} picture the message that the disk is full went: {shown}")
            # The refused save of the words typed after it has its own message.
            while shown is not None:
                box = shown[0]
                d.click(d.find("push button", "OK", within=box))
                wait_until(lambda: not box.showing, "the message box to close", timeout=10)
                time.sleep(0.5)
                shown = d.shown_message_box()
            holder.terminate()
        disk.free()
        d.exit_program()
        check(want in (notebook.text_of("Note") or ""),
              f"after File > Exit the note holds {notebook.text_of('Note')!r}")


run(journey)
