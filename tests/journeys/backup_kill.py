#!/usr/bin/python3
"""The program killed (kill -9) while it writes a notebook's backup leaves the copy under way, as
big as the notebook, in the backups folder. The next start, which opens the notebook again,
removes it: only whole backups stay there, and the words typed before the kill are in the
notebook."""

import fnmatch
import os
import sqlite3

from journey import check, kill_when, run, wait_until

TEXT = "Typed before the backup was killed"
BALLAST_MB = 160


def backups_folder(d):
    return os.path.join(d.env["XDG_DATA_HOME"], "Kestrin 8", "Backup")


def names(d, pattern):
    folder = backups_folder(d)
    return sorted(fnmatch.filter(os.listdir(folder), pattern)) if os.path.isdir(folder) else []


def copies_under_way(d):
    return names(d, "*.kbk-*.tmp*")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.exit_program()
    # A notebook of a size whose copy takes a while; no backup of it yet, so the next change
    # makes one.
    with sqlite3.connect(notebook.path) as db:
        db.execute("CREATE TABLE ballast(b BLOB)")
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO ballast SELECT randomblob(1048576) FROM n", (BALLAST_MB,))
    for name in names(d, "*"):
        os.remove(os.path.join(backups_folder(d), name))

    d.start_kestrin(notebook.path)
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.open_note()
    killed = kill_when(d, lambda: copies_under_way(d), "the backup's copy under way", timeout=90)
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(TEXT)
    killed()
    left = copies_under_way(d)
    check(left, "the kill came while the backup was written")
    check(TEXT in (notebook.content_of("Note") or ""), "the typed words were stored before")

    d.start_kestrin(notebook.path)
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.open_note()
    wait_until(lambda: not copies_under_way(d),
               f"the copy the killed backup left removed (there: {left})", timeout=30)
    check(not names(d, "*.tmp*"), f"the backups folder holds {names(d, '*')}")
    d.exit_program()
    check(TEXT in (notebook.content_of("Note") or ""), "the notebook lost the typed words")


if __name__ == "__main__":
    run(journey)
