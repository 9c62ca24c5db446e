#!/usr/bin/python3
"""Tools > Compact Notebook on a notebook of 100,000 notes with much free room in its file: a
screen reader's questions are answered within a second while the file is rewritten, the status
bar says "Compacting 'Big'.." with a busy bar, a click on the File menu opens it with its entries
disabled, and the message tells what was saved. Afterwards the file is smaller, sound and holds
every note, also once the program has started again. With --password the notebook is encrypted
and is checked through the program's own library."""

import os
import subprocess
import time

from journey import Notebook, check, run, wait_until

NOTES = 100_000
FREE_MB = 200
# Kept in a table of its own beside the notes, so that the VACUUM takes a few seconds.
KEPT_MB = 400
BUSY_TEXT = "Compacting 'Big'.."
DONE_TEXT = "Successfully compacted 'Big'!"
PROMPT = "Notebook Password"
# A screen reader waits this long for an answer before it gives up on the program.
ANSWER_SECONDS = 1.0


def tool(d, name):
    return os.path.join(os.path.dirname(d.program), *name)


def make_notebook(d, path, password):
    subprocess.run([tool(d, ("panes", "large_outline_notebook")), path, password, str(NOTES)],
                   check=True, capture_output=True, timeout=600)
    subprocess.run([tool(d, ("commands", "KestrinCompactBench")), "--free-pages", path, password,
                    str(FREE_MB), str(KEPT_MB)], check=True, capture_output=True, timeout=600)


def integrity(d, path, password):
    if not password:
        return Notebook(path).query("PRAGMA integrity_check")[0][0]
    done = subprocess.run([tool(d, ("commands", "KestrinCompactBench")), "--integrity", path,
                           password], check=True, capture_output=True, text=True, timeout=600)
    return done.stdout.strip()


def open_big(d, path, password):
    d.start_kestrin(path)
    if password:
        prompt = d.window(PROMPT, timeout=120)
        field = d.find("password text", "Enter Password:", within=prompt)
        wait_until(lambda: field.focused, "the focus in the password field")
        d.type(password)
        d.key("Return")
    return d.note_row("Note 1", timeout=180)


def busy_bars(d, window):
    return [bar for bar in d.find_all("progress bar", within=window) if bar.name == BUSY_TEXT]


def exit_entry(d, file_menu):
    return (d.find_all("menu item", "Exit", within=file_menu) or [None])[0]


def open_file_menu(d, file_menu):
    """A click on File: its Exit entry once the menu shows, or None when the compaction's
    message came first."""
    d.click(file_menu)

    def shown():
        entry = exit_entry(d, file_menu)
        if entry is not None:
            return ("menu", entry)
        return ("message", None) if d.shown_message_box() else None

    return wait_until(shown, "the File menu opened while compacting", timeout=5)[1]


def done_box(d):
    shown = d.shown_message_box()
    return shown if shown and DONE_TEXT in shown[1] else None


def journey(d, args):
    password = args.password
    path = os.path.join(d.home, "Documents", "Big.knb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    make_notebook(d, path, password)
    before = os.path.getsize(path)
    d.write_settings({"ShowWelcome": False, "FirstRun8": False, "EmptyWorkspaceOnStart": True})
    d.click(open_big(d, path, password))
    window = d.main_window()
    file_menu = d.find("menu item", "File", within=d.find("menu bar", within=window))

    d.menu("Tools", "Compact Notebook")
    answers = []
    bars_seen = 0
    menu_tried = False
    started = time.monotonic()
    while time.monotonic() - started < 300:
        asked = time.monotonic()
        window.obj.childCount
        answers.append(time.monotonic() - asked)
        if d.shown_message_box():
            break
        if busy_bars(d, window):
            bars_seen += 1
            # At the second sighting the command's first steps are surely over.
            if bars_seen >= 2 and not menu_tried and not d.shown_message_box():
                menu_tried = True
                d.screenshot("compacting")
                entry = open_file_menu(d, file_menu)
                if entry is not None:
                    d.screenshot("compacting-menu")
                    # Unless the compaction ended meanwhile and its message shows.
                    check(not entry.enabled or d.shown_message_box(),
                          "File > Exit is offered in the middle of the compaction")
                    d.key("Escape")
                    wait_until(lambda: not exit_entry(d, file_menu), "the File menu to close",
                               timeout=5)
        time.sleep(0.05)
    box, text = d.message_box(timeout=60)
    check(DONE_TEXT in text, f"the compaction ended with {text!r}")
    print(f"compacted in {time.monotonic() - started:.1f} s; {text}")
    print(f"answers: {len(answers)}, slowest {max(answers):.2f} s, busy bar seen {bars_seen} times")
    d.screenshot("compacted")
    slow = [round(a, 2) for a in answers if a > ANSWER_SECONDS]
    check(not slow, f"the program took {slow} s to answer while compacting")
    check(bars_seen > 0, f"no progress bar named {BUSY_TEXT!r} was seen while compacting")
    d.key("Return")
    wait_until(lambda: not done_box(d), "the message to close", timeout=10)

    d.exit_program()
    after = os.path.getsize(path)
    print(f"file: {before / 1e6:.1f} MB before, {after / 1e6:.1f} MB after")
    check(after < before - FREE_MB * 1e6 / 2, f"the file is {after} bytes, was {before}")
    check(integrity(d, path, password) == "ok", "the compacted notebook is not sound")
    if not password:
        count = Notebook(path).query("SELECT COUNT(*) FROM note n JOIN section s ON "
                                     "s.id = n.section_id WHERE s.origin = 1")[0][0]
        check(count == NOTES, f"{count} notes after compacting, not {NOTES}")
    open_big(d, path, password)
    d.screenshot("reopened")
    d.exit_program()


if __name__ == "__main__":
    run(journey, lambda parser: parser.add_argument("--password", default=""))
