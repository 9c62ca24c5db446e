#!/usr/bin/python3
"""Every key the menus show, pressed in the note with its first line selected, does what its menu
item does: Ctrl+D opens Font and the selection is still there after it; the alignments, lists,
date and time reach the stored note; dialogs open and close; Ctrl+Shift+V with an empty
clipboard deletes nothing. The program's keys that the engine reads as editing keys of its own
(Ctrl+D delete, Ctrl+E end of line, Ctrl+Shift+A deselect) must not reach it."""

import re

from journey import run, wait_until

LINE = "alpha beta gamma"


def first_paragraph(notebook):
    content = notebook.content_of("Note") or ""
    found = re.search(r"(?:<[ou]l\b[^>]*>\s*)?<(p|li|h\d)\b[^>]*>.*?</\1>", content, re.S)
    return found.group(0) if found else content


def select_line(d):
    d.click(d.editor())
    d.key("ctrl+Home")
    d.key("shift+End")


def first_line(d):
    return d.editor_text().split("\n")[0]


def line_is_whole(d, what):
    wait_until(lambda: first_line(d) == LINE, f"the selected line unchanged after {what}", timeout=10)


def stored(notebook, predicate, what):
    wait_until(lambda: predicate(first_paragraph(notebook)), what, timeout=10)


def dialog(title):
    def act(d, notebook, keys):
        d.window(title, timeout=10)
        d.key("Escape")
        d.window_closed(title)
        line_is_whole(d, keys)
    return act


def paragraph(has, lacks=None):
    def act(d, notebook, keys):
        stored(notebook, lambda p: has in p and (lacks is None or lacks not in p),
               f"{keys}: the stored paragraph has {has!r}")
        line_is_whole(d, keys)
    return act


def toggled(mark):
    """The key sets the look on the selection and, pressed again, takes it off."""
    def act(d, notebook, keys):
        stored(notebook, lambda p: mark in p, f"{keys}: the stored paragraph has {mark!r}")
        d.key(keys)
        stored(notebook, lambda p: mark not in p, f"{keys} again: {mark!r} taken off")
        line_is_whole(d, keys)
    return act


def replaced_by(pattern):
    """The key inserts over the selection; Ctrl+Z brings the line back."""
    def act(d, notebook, keys):
        wait_until(lambda: re.fullmatch(pattern, first_line(d)),
                   f"{keys}: the selection replaced by {pattern!r}", timeout=10)
        d.key("ctrl+z")
        line_is_whole(d, f"{keys} and Ctrl+Z")
    return act


def nothing(d, notebook, keys):
    line_is_whole(d, keys)
    stored(notebook, lambda p: LINE in p, f"{keys}: the stored line unchanged")


def font_keeps_selection(d, notebook, keys):
    d.window("Font", timeout=10)
    d.key("Escape")
    d.window_closed("Font")
    line_is_whole(d, keys)
    # Bold reaches the whole line only if the selection outlived the dialog.
    d.key("ctrl+b")
    stored(notebook, lambda p: f"<strong>{LINE}</strong>" in p,
           "the whole line bold after the Font window: the selection was kept")
    d.key("ctrl+b")
    stored(notebook, lambda p: "<strong>" not in p, "bold taken off again")


# Key, what its menu item does.
TABLE = [
    ("ctrl+d", font_keeps_selection),
    ("ctrl+e", paragraph("text-align: center")),
    ("ctrl+r", paragraph("text-align: right")),
    ("ctrl+j", paragraph("text-align: justify")),
    ("ctrl+l", paragraph(LINE, lacks="text-align: justify")),
    ("ctrl+shift+a", replaced_by(r".*[0-9]{2}.*")),
    ("ctrl+shift+i", replaced_by(r".*[0-9]:[0-9]{2}.*")),
    ("ctrl+shift+v", nothing),
    ("ctrl+shift+z", toggled("<li")),
    ("ctrl+shift+x", toggled("<ol")),
    ("ctrl+b", toggled("<strong>")),
    ("ctrl+i", toggled("<em>")),
    ("ctrl+u", toggled("underline")),
    ("ctrl+k", dialog("Link")),
    ("ctrl+f", dialog("Find")),
    ("ctrl+h", dialog("Find")),
    ("ctrl+g", dialog("Go to Anything")),
    ("ctrl+t", dialog("New Notebook")),
    ("ctrl+o", dialog("Open")),
    ("ctrl+p", dialog("Print")),
    ("ctrl+shift+d", dialog("Insert Notes From Files")),
]


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type(LINE)
    d.key("Return")
    d.type("second line")
    stored(notebook, lambda p: LINE in p, "the typed line stored")

    for keys, act in TABLE:
        select_line(d)
        d.key(keys)
        act(d, notebook, keys)
    d.screenshot("after-every-key")

    # Remove Formatting takes off what the selection carries.
    select_line(d)
    d.key("ctrl+b")
    stored(notebook, lambda p: "<strong>" in p, "the line made bold")
    d.key("ctrl+0")
    stored(notebook, lambda p: "<strong>" not in p, "ctrl+0: the bold removed")
    d.exit_program()


run(journey)
