#!/usr/bin/python3
"""The program killed (kill -9) while a note is open for editing leaves that note's lock in the
notebook. Started again, the program opens the notebook writable: as the same installation, and
as another one (a new installation id, as a second account or a fresh profile of this computer
has), because the killed process has ended. A note inserted then is in the file after a
restart. A clean exit leaves no lock of the program's, so yet another installation opens the
notebook writable at once."""

import os
import signal

from journey import check, run, wait_until

FIRST = "Words before the first kill"
SECOND = "Words typed as the second kill comes"
INSERTED = "Written after the kill"
THIRD = "Words typed before a clean exit"
READ_ONLY = "[Read-Only Notebook]"


def stored(notebook, words):
    return any(words in content for content in notebook.contents().values())


def type_at_end(d, words):
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + words)


def kill(d):
    os.kill(d.kestrin.pid, signal.SIGKILL)
    code = d.wait_for_exit(30)
    check(code == -signal.SIGKILL, f"the program ended with {code} on kill -9")


def lock_holders(notebook):
    return [info for (info,) in notebook.query("SELECT user_info FROM user_note")]


def reopen(d, notebook, when):
    """The notebook opened as its file is: the killed program wrote no settings that list it."""
    d.start_kestrin(notebook.path)
    window = d.main_window()
    wait_until(lambda: "Section 1" in window.name, f"the notebook open {when}", timeout=60)
    d.open_note()
    d.screenshot(f"reopened-{when.replace(' ', '-')}")
    check(READ_ONLY not in window.name,
          f"the notebook opens writable {when}, not as {window.name!r}")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    type_at_end(d, FIRST)
    wait_until(lambda: stored(notebook, FIRST), f"{FIRST!r} stored", timeout=30)
    pid = d.kestrin.pid
    check(any(f'"pi":{pid}' in info for info in lock_holders(notebook)),
          f"the open note's lock names the program's process {pid}: {lock_holders(notebook)}")
    kill(d)

    # The same installation; this time the kill comes while the typed words are being saved.
    reopen(d, notebook, "after the kill")
    type_at_end(d, SECOND)
    kill(d)

    # Another installation: the killed program's lock is another user's now.
    data_home = d.env.get("XDG_DATA_HOME") or os.path.join(d.home, ".local", "share")
    os.remove(os.path.join(data_home, "Kestrin 8", "installation.id"))
    check(lock_holders(notebook), "the killed program left its lock in the notebook")
    reopen(d, notebook, "as another installation")
    d.insert_notes(notebook, INSERTED)
    type_at_end(d, THIRD)
    wait_until(lambda: stored(notebook, THIRD), f"{THIRD!r} stored", timeout=30)
    check(lock_holders(notebook), "the edited note is locked while the notebook is open")
    d.exit_program()
    check(not lock_holders(notebook), f"a clean exit leaves no lock behind: {lock_holders(notebook)}")

    # The exit wrote the settings, so the notebook reopens by itself; yet another installation
    # finds it writable at once, not after the lock's 17 minutes.
    os.remove(os.path.join(data_home, "Kestrin 8", "installation.id"))
    d.start_kestrin()
    window = d.main_window()
    d.note_row(INSERTED, timeout=60)
    check(READ_ONLY not in window.name,
          f"another installation opens the notebook writable after a clean exit: {window.name!r}")
    d.exit_program()
    check(INSERTED in notebook.titles(), f"the notebook file holds the note {INSERTED!r}")
    check(stored(notebook, FIRST), f"the notebook file holds {FIRST!r}")
    check(notebook.query("PRAGMA integrity_check") == [("ok",)], "the notebook file is sound")


run(journey)
