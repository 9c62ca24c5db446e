#!/usr/bin/python3
"""The program is asked to end while the disk that holds the notebook is full, with words typed
that it could not store. File > Exit offers to stay or quit: staying keeps the window and the
words, which are stored once there is room; quitting keeps them in a recovery file, and the next
start offers them back into their note. With --signal, SIGTERM asks nobody: the words go to the
recovery file, and the next start keeps them in a new note beside theirs. With --kill, kill -9
finds them in the recovery file already, and the next start restores them into their note."""

import glob
import json
import os
import signal
import time

from journey import check, run, wait_until
from storage_faults import fill, small_disk

BEFORE = "Words before the disk filled"
STAYED = "Typed before staying"
QUIT = "Typed before quitting"
SIGNALLED = "Typed before the signal"


def stored(notebook, words):
    return any(words in content for content in notebook.contents().values())


def recovery_files(d):
    return glob.glob(os.path.join(d.env["XDG_DATA_HOME"], "Kestrin 8", "Recovery", "*"))


def type_on_full_disk(d, words):
    """Words typed at the end of the note, and the message that they wait in the editor."""
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + words)
    box, text = d.message_box(timeout=30)
    check("full" in text, f"the message does not say the disk is full: {text!r}")
    d.click(d.find("push button", "OK", within=box))
    wait_until(lambda: not box.showing, "the message box to close", timeout=10)


def exit_question(d, name):
    box, text = d.message_box(timeout=30)
    d.screenshot(name)
    check("Exception" not in text and "KestrinCore" not in text, f"internals shown: {text!r}")
    check("full" in text and "Note" in text,
          f"the question does not say what is not saved and why: {text!r}")
    return box


def offer(d, choice, words):
    """The start's offer of the kept words, answered with the button named."""
    box, text = d.message_box(timeout=60)
    d.screenshot("offered")
    check("Note" in text and "Journal" in text,
          f"the offer does not name the note and its notebook: {text!r}")
    d.click(d.find("push button", choice, within=box))
    wait_until(lambda: not box.showing, "the offer to close", timeout=10)


def menu_road(d, folder):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + BEFORE)
    wait_until(lambda: stored(notebook, BEFORE), f"{BEFORE!r} stored", timeout=30)

    filler = fill(folder)
    type_on_full_disk(d, STAYED)
    d.menu("File", "Exit")
    box = exit_question(d, "exit-question")
    d.click(d.find("push button", "Stay", within=box))
    wait_until(lambda: not box.showing, "the question to close", timeout=10)
    time.sleep(2)
    check(d.running(), "the program ended although the person chose to stay")
    d.main_window()
    check(STAYED in d.editor_text(), "the editor lost the words after staying")
    os.remove(filler)
    d.exit_program()
    check(stored(notebook, STAYED), "the words were not stored at the exit once there was room")
    check(not recovery_files(d), "a recovery file although every word was stored")

    d.start_kestrin()
    d.main_window(timeout=60)
    d.open_note()
    filler = fill(folder)
    type_on_full_disk(d, QUIT)
    d.menu("File", "Exit")
    box = exit_question(d, "exit-question-again")
    d.click(d.find("push button", "Quit", within=box))
    code = d.wait_for_exit(60)
    check(code == 0, f"the program ended with {code} after Quit")
    check(not stored(notebook, QUIT), "the words reached the full disk")
    kept = recovery_files(d)
    check(len(kept) == 1, f"not one recovery file for the note: {kept}")
    with open(kept[0]) as f:
        check(QUIT in json.load(f)["text"], "the recovery file does not hold the words")
    os.remove(filler)

    d.start_kestrin()
    d.main_window(timeout=60)
    offer(d, "Restore", QUIT)
    wait_until(lambda: QUIT in (notebook.content_of("Note") or ""),
               "the restored words stored in their note", timeout=30)
    check(BEFORE in notebook.content_of("Note"), "the restore lost the note's earlier words")
    holding = [c for c in notebook.contents().values() if QUIT in c]
    check(len(holding) == 1, f"not one note holds the restored words: {holding}")
    check(not recovery_files(d), "the recovery file stays after its words were stored")
    d.open_note()
    wait_until(lambda: QUIT in d.editor_text(), "the editor showing the restored words")
    d.exit_program()


def crash_road(d, folder, kill):
    """SIGTERM, or with kill kill -9, while the words wait in the editor."""
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + BEFORE)
    wait_until(lambda: stored(notebook, BEFORE), f"{BEFORE!r} stored", timeout=30)
    filler = fill(folder)
    type_on_full_disk(d, SIGNALLED)
    os.kill(d.kestrin.pid, signal.SIGKILL if kill else signal.SIGTERM)
    code = d.wait_for_exit(60)
    check(kill or code == 0, f"the program ended with {code} on SIGTERM")
    check(len(recovery_files(d)) == 1, f"not one recovery file: {recovery_files(d)}")
    os.remove(filler)
    notes = notebook.titles().count("Note")

    d.start_kestrin()
    d.main_window(timeout=60)
    if kill:
        offer(d, "Restore", SIGNALLED)
        wait_until(lambda: SIGNALLED in (notebook.content_of("Note") or ""),
                   "the kept words stored in their note", timeout=30)
    else:
        offer(d, "Keep as New Note", SIGNALLED)
        wait_until(lambda: notebook.titles().count("Note") == notes + 1,
                   "a new note beside the note", timeout=30)
        kept = [c for c in notebook.contents().values() if BEFORE in c and SIGNALLED not in c]
        check(len(kept) == 1, "the note itself did not stay as it was stored")
    texts = [c for c in notebook.contents().values() if SIGNALLED in c]
    check(len(texts) == 1 and BEFORE in texts[0], f"the kept words are not in one note: {texts}")
    check(not recovery_files(d), "the recovery file stays after its words were stored")
    d.exit_program()


def journey(d, args):
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder):
        if args.signal or args.kill:
            crash_road(d, folder, args.kill)
        else:
            menu_road(d, folder)


def options(parser):
    parser.add_argument("--signal", action="store_true")
    parser.add_argument("--kill", action="store_true")


run(journey, options)
