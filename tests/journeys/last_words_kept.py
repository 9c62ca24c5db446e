#!/usr/bin/python3
"""Words typed just before leaving a note are kept in that note: a piece typed, a pause, a
second piece, then at once a click on another note (either way), Ctrl+N, or File > Exit. Both
pieces are in the note they were typed in, in the file and after a restart, and in no other
note. A kill -9 two seconds after the last key, with no way out of the note taken, keeps the
words too."""

import os
import signal
import time

from journey import check, run, wait_until

PAUSE = 2


def type_then(d, words, leave):
    """At the end of the shown note's text: the first piece, a pause, the second piece, and the
    way out of the note right after the last key."""
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + words[0])
    time.sleep(PAUSE)
    d.xdotool("type", "--delay", 40, "--", " " + words[1])
    leave()


def plain(text):
    return (text or "").replace("\xa0", " ")


def held_once(notebook, title, words):
    """The note holds both pieces, in order, and no other note holds either."""
    try:
        wait_until(lambda: " ".join(words) in plain(notebook.text_of(title)),
                   f"{' '.join(words)!r} stored in {title!r}", timeout=20)
    except AssertionError as error:
        raise AssertionError(f"{error}; it holds {plain(notebook.text_of(title))!r}") from None
    for other, text in notebook.contents().items():
        if other == notebook.note_id_by_title(title):
            continue
        check(all(word not in text for word in words), f"{words!r} also landed in another note: {text!r}")


def click_row(d, title):
    """A click on the row, found before the keys so that it follows the last one at once."""
    x, y = d.note_row(title).center()
    return lambda: d.xdotool("mousemove", x, y, "click", 1)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Other")
    d.click(d.note_row("Note"))

    type_then(d, ["early1", "late1"], click_row(d, "Other"))
    held_once(notebook, "Note", ["early1", "late1"])
    type_then(d, ["early2", "late2"], click_row(d, "Note"))
    held_once(notebook, "Other", ["early2", "late2"])
    d.screenshot("after-switches")

    # A new note is a way out of the note too; its title is typed then.
    type_then(d, ["early3", "late3"], lambda: d.xdotool("key", "ctrl+n"))
    d.type("Third")
    d.key("Return")
    held_once(notebook, "Note", ["early3", "late3"])

    # Closing the notebook (Ctrl+F4), and File > Exit from the keyboard, right after the keys.
    d.click(d.note_row("Other"))
    type_then(d, ["early4", "late4"], lambda: d.xdotool("key", "ctrl+F4"))
    held_once(notebook, "Other", ["early4", "late4"])
    d.exit_program()
    d.start_kestrin(notebook.path)
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.click(d.note_row("Other"))
    type_then(d, ["early5", "late5"], lambda: d.xdotool("key", "alt+f", "x"))
    check(d.wait_for_exit(60) == 0, "the program ends after File > Exit")
    held_once(notebook, "Other", ["early5", "late5"])

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.note_row("Third")
    for title, words in (("Note", ["early1", "late1", "early3", "late3"]), ("Other", ["early2", "late2", "early4", "late4", "early5", "late5"])):
        text = plain(notebook.text_of(title))
        check(all(word in text for word in words), f"after the restart {title!r} holds {text!r}")

    # Killed without leaving the note: the page's own save, 400 ms after the last change, has
    # stored the words. Two seconds leave a loaded machine the room that half a second did not.
    d.click(d.note_row("Note"))
    type_then(d, ["early6", "late6"], lambda: time.sleep(2))
    os.kill(d.kestrin.pid, signal.SIGKILL)
    d.wait_for_exit(30)
    held_once(notebook, "Note", ["early6", "late6"])


run(journey)
