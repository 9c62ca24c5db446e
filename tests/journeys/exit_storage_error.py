#!/usr/bin/python3
"""File > Exit after the open notebook's file was deleted: the program says once, in plain words,
that it could not save, and ends within seconds (no invisible process that only kill -9 ends);
a new start shows its window. Words typed once a notebook's file is gone make the exit offer to
stay; a terminate signal while that question shows ends the program too, and the next start
offers to keep the words for later, as their notebook is gone."""

import glob
import os
import signal
import time

from journey import check, run, wait_until

WORDS = "Words typed after the file went"
LATER = "Words for a file already gone"


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + WORDS)
    wait_until(lambda: any(WORDS in c for c in notebook.contents().values()), "the words stored",
               timeout=30)
    os.remove(notebook.path)

    d.menu("File", "Exit")
    messages = []
    deadline = time.monotonic() + 60
    while d.running() and time.monotonic() < deadline:
        try:
            box, text = d.message_box(timeout=3)
        except Exception:
            continue
        messages.append(text)
        d.screenshot(f"exit-message-{len(messages)}")
        d.key("Return")
        wait_until(lambda: not d.running() or not box.showing, "the message box to close",
                   timeout=10)
        ended = time.monotonic() + 5
        while d.running() and time.monotonic() < ended:
            time.sleep(0.1)
        break
    check(not d.running(), "the program still runs 5 s after its exit message was answered")
    code = d.wait_for_exit(5)
    check(code == 0, f"the program ended with {code} after File > Exit")
    check(len(messages) <= 1, f"more than one message on the way out: {messages}")
    for text in messages:
        check("Exception" not in text and "KestrinCore" not in text and "SELECT" not in text
              and "DELETE" not in text, f"the message shows program internals: {text!r}")
        check("moved or deleted" in text and "program closes" in text,
              f"the message does not say what failed and what follows: {text!r}")

    d.start_kestrin()
    d.main_window(timeout=60)
    d.screenshot("started-again")
    second = d.new_notebook("Second")
    d.open_note()
    os.remove(second.path)
    d.click(d.editor())
    d.type(" " + LATER)
    box, text = d.message_box(timeout=30)
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)
    d.menu("File", "Exit")
    box, text = d.message_box()
    check("Stay" in [b.name for b in d.find_all("push button", within=box)],
          f"the exit does not offer to stay with words it cannot store: {text!r}")
    os.kill(d.kestrin.pid, signal.SIGTERM)
    code = d.wait_for_exit(5)
    check(code == 0, f"the program ended with {code} on SIGTERM during its exit question")

    # The words went to a recovery file; their notebook is gone, so they stay kept.
    d.start_kestrin()
    d.main_window(timeout=60)
    box, text = d.message_box(timeout=60)
    check("Second" in text, f"the start does not offer the kept words back: {text!r}")
    check("no longer there" in text, f"the offer does not say the notebook is gone: {text!r}")
    d.screenshot("kept-for-later")
    d.click(d.find("push button", "Keep for Later", within=box))
    wait_until(lambda: not box.showing, "the offer to close", timeout=10)
    check(glob.glob(os.path.join(d.env["XDG_DATA_HOME"], "Kestrin 8", "Recovery", "*")),
          "Keep for Later did not keep the words")
    check(not os.path.exists(second.path), "the start made an empty file for the gone notebook")
    d.exit_program()


run(journey)
