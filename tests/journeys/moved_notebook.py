#!/usr/bin/python3
"""The open notebook's file is moved away by another program: typing and switching notes bring a
message that says in plain words the file was moved or deleted, nothing makes a new file at the
old path (then, at File > Exit or at the next start), and the moved file holds what was stored
before; the words typed after the move are kept for the next start. With --back the file comes
back after the message, and what was typed while it was away is stored, as the message
promises."""

import os
import time

from journey import Notebook, check, run, wait_until

BEFORE = "Stored before the move"
AFTER = "Typed after the move"
INTERNALS = ("Exception", "KestrinCore", "SELECT", "INSERT", "UPDATE", "DELETE", "SQL",
             "Commit error")


def nothing_left_at(old, when):
    """Nothing in the notebooks folder under the moved notebook's old name (a journal neither)."""
    folder, name = os.path.split(old)
    left = sorted(entry for entry in os.listdir(folder) if entry.startswith(name))
    check(not left, f"{when} made a new file at the moved notebook's old path: {left}")


def journey(d, args):
    notebook = d.start_with_typed_note(BEFORE, "Second")

    old = notebook.path
    away = os.path.join(d.home, "Moved away.knb")
    os.rename(old, away)
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + AFTER)
    time.sleep(1)
    d.click(d.note_row("Second"))
    box, said = d.message_box(timeout=30)
    d.screenshot("moved-notebook")
    for internal in INTERNALS:
        check(internal not in said, f"the message shows {internal!r}: {said!r}")
    check("moved or deleted" in said, f"the message does not say the file is gone: {said!r}")
    nothing_left_at(old, "typing and a switch of notes")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)
    # Whatever else comes (a second message for the same loss) is answered.
    d.answer_messages()
    if args.back:
        came_back(d, old, away)
        return
    # Back to the first note and more typed there, with the watch over the notebooks ticking.
    d.click(d.note_row("Note"))
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" more")
    # Long enough for the watch's ticks and the backup that the typing made due.
    time.sleep(5)
    d.answer_messages()
    nothing_left_at(old, "more typing and the watch over the notebook")

    # The exit offers to stay with the words it cannot store; quitting keeps them for later.
    d.menu("File", "Exit")
    for _ in range(30):
        if not d.running():
            break
        shown = d.shown_message_box()
        if shown is not None:
            buttons = [b.name for b in d.find_all("push button", within=shown[0])]
            d.click(d.find("push button", "Quit" if "Quit" in buttons else "OK",
                           within=shown[0]))
        time.sleep(1)
    d.wait_for_exit(30)
    nothing_left_at(old, "File > Exit")

    # The next start offers the kept words back, and keeps them while their notebook is away;
    # it looks for the notebook where it was last open.
    d.start_kestrin()
    d.main_window(timeout=60)
    box, said = d.message_box(timeout=60)
    check("Note" in said and "no longer there" in said,
          f"the start does not offer to keep the words while their notebook is away: {said!r}")
    d.click(d.find("push button", "Keep for Later", within=box))
    time.sleep(5)
    d.screenshot("moved-notebook-restart")
    nothing_left_at(old, "the next start")
    moved = Notebook(away)
    check(any(BEFORE in text for text in moved.contents().values()),
          "the moved file lost what was stored before the move")
    check("Second" in moved.titles(), "the moved file lost a note stored before the move")


def came_back(d, old, away):
    """The file back where it was: the words typed while it was away and those typed now are
    stored, in the note they were typed in, also after File > Exit."""
    os.rename(away, old)
    d.click(d.note_row("Note"))
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" more")
    d.click(d.note_row("Second"))
    want = f"{BEFORE} {AFTER} more"
    back = Notebook(old)
    wait_until(lambda: want in (back.content_of("Note") or ""),
               f"{want!r} stored in 'Note' once the file is back", timeout=30)
    d.screenshot("moved-notebook-back")
    d.exit_program()
    check(want in (back.content_of("Note") or ""),
          f"after File > Exit the file holds {back.contents()!r}")


run(journey, lambda parser: parser.add_argument("--back", action="store_true"))
