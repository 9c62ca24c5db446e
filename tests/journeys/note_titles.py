#!/usr/bin/python3
"""Titles typed in place: Insert > Note and a title typed at once, F2 on another note, Esc to
change one's mind, Tab to leave the editor, and the note's title field; each title is shown in
its outline row while typed and after, and stored without a line break, also after a restart."""

import subprocess

from journey import Accessible, check, run, wait_until


class FocusWatch:
    """What took the keyboard focus last, as a screen reader hears it: an in-place editor is
    in no window's tree of children, only in the focus events."""

    def __init__(self):
        import pyatspi
        self.last = None
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:focused")

    def _heard(self, event):
        if event.detail1:
            self.last = event.source

    def focused(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return Accessible(self.last) if self.last is not None else None


def title_editor(d, watch, shows):
    """The in-place title editor: it has the focus and shows what was typed."""

    def pick():
        box = watch.focused()
        return box if box is not None and box.role == "text" and box.text() == shows else None

    return wait_until(pick, f"a focused title editor showing {shows!r}", timeout=10)


def retitle(d, watch, title):
    """F2 on the current row, everything replaced by the title typed."""
    d.key("F2")
    d.key("ctrl+a")
    d.type(title)
    title_editor(d, watch, title)


def editor_closed(d, watch):
    wait_until(lambda: watch.focused() is not None and watch.focused().role != "text",
               "the title editor to close", timeout=10)


def painted(d, cell):
    """The pixels the screen shows for a cell, to tell a row painted again from a stale one."""
    x, y, w, h = cell.extents()
    return subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "rgb:-"],
                          env=d.env, capture_output=True, timeout=30).stdout


def stored_and_shown(d, notebook, title):
    wait_until(lambda: title in notebook.titles(), f"the title {title!r} in the notebook",
               timeout=10)
    d.note_row(title, timeout=5)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.note_row("Note")
    watch = FocusWatch()

    # The new note's title editor takes the keys at once and shows them.
    d.menu("Insert", "Note")
    d.type("Monday")
    title_editor(d, watch, "Monday")
    d.key("Return")
    stored_and_shown(d, notebook, "Monday")
    editor_closed(d, watch)

    d.click(d.note_row("Note"))
    retitle(d, watch, "Second note")
    d.key("Return")
    stored_and_shown(d, notebook, "Second note")

    # Esc leaves the title as it was.
    retitle(d, watch, "Discarded")
    d.key("Escape")
    editor_closed(d, watch)
    d.note_row("Second note", timeout=5)
    check("Discarded" not in notebook.titles(), "Esc stored the edited title")

    # Tab ends the edit too and keeps what was typed.
    d.click(d.note_row("Monday"))
    retitle(d, watch, "Tuesday")
    d.key("Tab")
    stored_and_shown(d, notebook, "Tuesday")

    # A title typed in the note's title field shows in its outline row at once.
    d.click(d.note_row("Tuesday"))
    field = wait_until(lambda: next((box for box in d.find_all("text", within=d.main_window())
                                     if box.text() == "Tuesday"), None),
                       "the note's title field showing 'Tuesday'", timeout=20)
    d.click(field)
    row = d.note_row("Tuesday")
    before = painted(d, row)
    d.key("ctrl+a")
    d.type("Wednesday")
    d.key("Return")
    stored_and_shown(d, notebook, "Wednesday")
    # The mouse stays on the title field: nothing but the rename paints the row again.
    wait_until(lambda: painted(d, row) != before, "the outline row painted with the new title",
               timeout=10)
    d.screenshot("titles")
    d.exit_program()

    broken = [t for t in notebook.titles() if "\n" in t or "\r" in t]
    check(not broken, f"titles with line breaks: {broken!r}")
    titles = notebook.titles()
    check({"Second note", "Wednesday"} <= set(titles) and
          not {"Monday", "Tuesday", "Discarded"} & set(titles),
          f"the notebook holds the titles {titles!r}")

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    for title in ("Second note", "Wednesday"):
        d.note_row(title)
    d.exit_program()


run(journey)
