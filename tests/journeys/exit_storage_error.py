#!/usr/bin/python3
"""File > Exit after the open notebook's file was deleted: the program says once, in plain words,
that it could not save, and ends within seconds (no invisible process that only kill -9 ends);
a new start shows its window. A terminate signal while that message shows ends the program
too."""

import os
import signal
import time

from journey import check, run, wait_until

WORDS = "Words typed after the file went"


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
    d.menu("File", "Exit")
    d.message_box()
    os.kill(d.kestrin.pid, signal.SIGTERM)
    code = d.wait_for_exit(5)
    check(code == 0, f"the program ended with {code} on SIGTERM during its exit message")

    d.start_kestrin()
    d.main_window(timeout=60)
    d.exit_program()


run(journey)
