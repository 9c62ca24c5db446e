#!/usr/bin/python3
"""Notebooks named on the command line: one in a folder that does not exist is refused with the
program's message and the program stays up; a new one handed to the running program by a later
start is made and opened, as the first start makes it."""

import os
import subprocess

from journey import Notebook, check, run, wait_until


def message_showing(d, text):
    for w in d.windows():
        if w.showing and any(text in t for t in _window_texts(d, w)):
            return w
    return None


def _window_texts(d, window):
    return [acc.name for acc in d.find_all("label", within=window, max_depth=12)]


def journey(d, args):
    d.past_first_start()
    missing = os.path.join(d.home, "no-such-folder", "x.knb")
    d.start_kestrin(missing)
    box = wait_until(lambda: message_showing(d, "Cannot open notebook"), "the program's message",
                     timeout=60)
    d.screenshot("refused")
    check(missing in " ".join(_window_texts(d, box)), "the message names the notebook")
    d.key("Return")
    wait_until(lambda: not message_showing(d, "Cannot open notebook"), "the message to close")
    check(d.running(), "the program is still running")
    main = d.main_window()
    check(main.name == "Kestrin", f"no notebook is open: {main.name!r}")
    check(not os.path.exists(os.path.dirname(missing)), "no folder was made")

    new = os.path.join(d.home, "Documents", "New.knb")
    later = subprocess.run([d.program, new], env=d.env, cwd=d.home, capture_output=True,
                           timeout=60)
    check(later.returncode == 0, f"the later start ended with {later.returncode}")
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    check(os.path.exists(new), "the handed-over notebook was made")
    check(Notebook(new).titles(), "the new notebook holds its first note")
    d.screenshot("handed-over")
    d.exit_program()


run(journey)
