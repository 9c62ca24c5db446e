#!/usr/bin/python3
"""A title typed straight after the key that inserts a note: Ctrl+N (Insert > Note), Enter on a
note, and Insert > Note from the keyboard (Alt+I, then Enter or the entry's letter N), each
followed at once by the title's letters in one burst of keys, then Enter. Every letter lands in
the new note's title, in a small notebook and in a large one that keeps the program busy while
it inserts."""

import os
import subprocess

from journey import Notebook, check, run

LARGE_NOTES = 20000


def burst(d, keys, title):
    """The keys and the title's letters as one stream with no pause, as a fast typist or a
    loaded machine delivers them, then Enter."""
    d.xdotool("key", "--delay", 0, *keys, "type", "--delay", 0, "--", title)
    d.key("Return")


def titled(d, notebook, title, before):
    """The one note the burst made is titled exactly so, on the screen and in the file."""
    made = notebook.new_title(before, title)
    check(made == [title], f"the new note is titled {made!r}, not {title!r}")
    d.note_row(title, timeout=10)


def insert_each_way(d, notebook, row, tag):
    """Ctrl+N, Enter on the row and the menu from the keyboard, each with its title typed at once."""
    for keys, title in ((["ctrl+n"], f"Quick title {tag}"), (["Return"], f"Sibling title {tag}"),
                        (["alt+i", "Return"], f"Menu title {tag}"),
                        (["alt+i", "n"], f"Letter title {tag}")):
        # Enter on a title hands the keys to the note's text: back to the list for the next.
        d.click(d.note_row(row))
        before = notebook.titles()
        burst(d, keys, title)
        titled(d, notebook, title, before)
        row = title


def large_notebook(d):
    folder = os.path.join(d.home, "Documents")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "Large.knb")
    maker = os.path.join(os.path.dirname(d.program), "panes", "large_outline_notebook")
    subprocess.run([maker, path, "", str(LARGE_NOTES)], check=True, capture_output=True,
                   timeout=600)
    return path


def journey(d, args):
    notebook = d.start_with_notebook()
    insert_each_way(d, notebook, "Note", "small")
    d.screenshot("small")
    d.exit_program()

    path = large_notebook(d)
    large = Notebook(path)
    d.start_kestrin(path)
    d.window("Section 1 - Kestrin", timeout=120, contains=True)
    insert_each_way(d, large, "Note 1", "large")
    d.screenshot("large")
    d.exit_program()


run(journey)
