#!/usr/bin/python3
"""A notebook file opened while the program is still starting: the second start, made at once
after the first, waits for the first one to answer and hands the file over; the first opens it
and the second ends with 0."""

import os
import subprocess

from journey import check, run, wait_until


def journey(d, args):
    d.start_with_notebook("Journal")
    d.exit_program()
    path = d.notebook_path("Journal")
    # A fresh start with nothing open, so that the handed file is what opens.
    d.write_settings({"ShowWelcome": False, "FirstRun8": False, "ReopenNotebooks": False})
    first = subprocess.Popen([d.program], env=d.env, cwd=d.home, stdin=subprocess.DEVNULL,
                             stdout=open(os.path.join(d.output, "first.log"), "ab"),
                             stderr=subprocess.STDOUT, start_new_session=True)
    d.kestrin = first
    # The second start comes once the first holds the instance lock, before it answers.
    runtime = d.env["XDG_RUNTIME_DIR"]

    def locked():
        return any("Kestrin7_Mutex" in name for _, _, names in os.walk(runtime) for name in names)

    wait_until(locked, "the first start holding the instance lock", timeout=30, poll=0.02)
    second = subprocess.run([d.program, path], env=d.env, cwd=d.home, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=30)
    check(second.returncode == 0,
          f"the second start ended with {second.returncode}: {second.stderr.decode()[-300:]}")
    wait_until(d.application, "the first start on the accessibility bus", timeout=60)
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.open_note()
    d.terminate("after the hand-over")


run(journey)
