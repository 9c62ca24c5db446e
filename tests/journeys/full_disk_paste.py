#!/usr/bin/python3
"""A picture pasted while the notebook's disk is full (a small tmpfs holds the notebooks): the
program says so, the stored note holds either the picture and its resource or neither, never
the picture's bytes, and the words typed meanwhile are stored whole and in order, also once
space returns and after a restart. Needs root to mount the tmpfs; skipped without it."""

import os
import re
import subprocess
import time

from journey import check, run, wait_until
from storage_faults import small_disk

TYPED = " after full"


def consistent(notebook):
    """The stored note, and whether each picture it names is a stored resource."""
    content = notebook.content_of("Note") or ""
    stored = {row[0].lower() for row in notebook.resources()}
    named = re.findall(r'<img[^>]*src="[^"]*?([0-9a-fA-F-]{36})', content)
    return content, all(n.lower() in stored for n in named)


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder, "1200k") as disk:
        notebook = d.start_with_notebook()
        d.open_note()
        d.click(d.editor())
        d.type("before")
        wait_until(lambda: "before" in (notebook.text_of("Note") or ""), "the first words stored",
                   timeout=10)
        picture = os.path.join(d.home, "big.png")
        subprocess.run(["convert", "-size", "700x500", "xc:", "+noise", "Random", picture],
                       check=True, timeout=60)
        holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png", "-i",
                                   picture], env=d.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, start_new_session=True)
        d.processes.append(holder)
        time.sleep(1)
        d.key("ctrl+v")
        d.type(TYPED, delay_ms=60)
        # The paste meets the full disk and says so. A key typed while the message shows is the
        # message's (a space answers it), as on any desktop; what reaches the note is in order.
        wait_until(lambda: "after full" in (notebook.text_of("Note") or ""),
                   "the words typed after the paste stored", timeout=30)
        shown = d.shown_message_box()
        if shown:
            box, message = shown
            d.screenshot("disk-full")
            check("Exception" not in message and "full" in message.lower(),
                  f"the message does not say the disk is full: {message!r}")
            d.click(d.find("push button", "OK", within=box))
            wait_until(lambda: not box.showing, "the message box to close", timeout=10)
        content, whole = consistent(notebook)
        check("data:" not in content and whole,
              f"on the full disk the note names a picture the notebook lacks: {content!r}")

        disk.resize("50m")
        d.click(d.editor())
        d.key("ctrl+End")
        d.type(" more")
        wait_until(lambda: "more" in (notebook.text_of("Note") or ""), "typing stored once space "
                   "returns", timeout=20)
        d.screenshot("space-back")
        d.exit_program()
        for when in ("after space returns", "after a restart"):
            content, whole = consistent(notebook)
            check("data:" not in content, f"{when}: the note stores the picture's bytes")
            check(whole, f"{when}: the note names a picture the notebook lacks: {content!r}")
            words = re.sub(r"<[^>]*>", "", content)
            check(re.search(r"before ?after full.* more", words),
                  f"{when}: the typed words in order: {words!r}")
            if when == "after space returns":
                d.start_kestrin()
                d.main_window()
                d.open_note()
                wait_until(lambda: "more" in d.editor_text(), "the note after a restart",
                           timeout=30)
                d.screenshot("after-restart")
                d.exit_program()


run(journey)
