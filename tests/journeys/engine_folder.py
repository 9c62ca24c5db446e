#!/usr/bin/python3
"""The note editor's own folder is unusable: a plain file stands where it should be, then it is
on a read-only medium (a read-only bind mount), then the settings folder above it is. Each start
says so once, naming the folder and the cause in plain words, stays idle behind its message (it
never spins), and goes on with the editor: typed words are stored in the notebook. With the
settings folder read-only, changed keyboard shortcuts say they were not stored, and File > Exit
says the settings were not saved and ends. Once the cause is gone, a new start says nothing and
the editor keeps working."""

import os
import shutil
import time

from journey import check, cpu_seconds, run, wait_until
from storage_faults import read_only_folder

IDLE_SECONDS = 5
# A spinning start took more than a whole core; a waiting one takes a few per cent.
MOST_IDLE_SHARE = 0.3
INTERNALS = ("Exception", "KestrinCore", "FILE_ERROR", "errno", "error:")


def idle_share(pid):
    before = cpu_seconds(pid)
    start = time.monotonic()
    time.sleep(IDLE_SECONDS)
    return (cpu_seconds(pid) - before) / (time.monotonic() - start)


def check_idle(d, when):
    share = idle_share(d.kestrin.pid)
    check(share < MOST_IDLE_SHARE, f"the program used {share:.0%} of a core {when}")


def answer_notice(d, folder, cause, name):
    """The one message of the start: what failed, where, and that the program goes on."""
    d.main_window(timeout=60)
    box, text = d.message_box(timeout=60)
    d.screenshot(name)
    check(folder in text, f"the message does not name the folder {folder!r}: {text!r}")
    check(cause in text, f"the message does not say {cause!r}: {text!r}")
    check("goes on" in text and "edited and saved" in text,
          f"the message does not say what happens to the notes: {text!r}")
    check(not any(word in text for word in INTERNALS), f"the message shows internals: {text!r}")
    check_idle(d, "while its message showed")
    d.key("Return")
    wait_until(lambda: not box.showing, "the message to close", timeout=10)


def type_and_store(d, notebook, words):
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + words)
    wait_until(lambda: any(words in c for c in notebook.contents().values()),
               f"the words {words!r} stored", timeout=30)


def quiet_start(d, notebook, words):
    """A start with the cause gone: no message, the notebook back, the editor working."""
    d.start_kestrin()
    d.main_window(timeout=60)
    d.open_note()
    time.sleep(3)
    check(d.shown_message_box() is None, "a message shows though the folder is usable again")
    type_and_store(d, notebook, words)
    check_idle(d, "after a usable start")
    d.exit_program()


def save_shortcuts_unwritable(d, settings):
    """Changed keyboard shortcuts that cannot be stored say so in plain words, and the program
    goes on."""
    d.menu("Tools", "Keyboard Shortcuts...")
    dialog = d.window("Keyboard Shortcuts")
    d.click(d.find("push button", "Reset All...", within=dialog))
    d.click(d.find("push button", "Reset All Shortcuts"))
    d.click(d.find("push button", "Close", within=dialog))

    def said():
        shown = d.shown_message_box()
        return shown if shown is not None and "could not write" in shown[1] else None

    box, text = wait_until(said, "the message that the shortcuts were not stored", timeout=30)
    d.screenshot("shortcuts-not-saved")
    check(settings in text and "read-only" in text, f"the message does not say where and why: {text!r}")
    check(not any(word in text for word in INTERNALS), f"the message shows internals: {text!r}")
    d.key("Return")
    d.window_closed(box.name)


def journey(d, args):
    d.past_first_start()
    settings = os.path.join(d.env["XDG_CONFIG_HOME"], "Kestrin 8")
    browser = os.path.join(settings, "Browser")
    with open(browser, "w") as f:
        f.write("a file where the folder should be")

    d.start_kestrin()
    answer_notice(d, browser, "A file stands in its place", "file-in-place")
    notebook = d.new_notebook("Journal")
    d.open_note()
    type_and_store(d, notebook, "Typed beside a file")
    check(d.shown_message_box() is None, "a second message shows")
    check_idle(d, "after typing")
    d.screenshot("editor-beside-a-file")
    d.exit_program()
    with open(browser) as f:
        check(f.read() == "a file where the folder should be", "the file in the way was changed")

    os.remove(browser)
    quiet_start(d, notebook, "Typed with the folder back")
    check(os.path.isdir(browser), "the editor's folder was not made once the file was gone")

    with read_only_folder(d, browser):
        d.start_kestrin()
        answer_notice(d, browser, "read-only", "read-only-folder")
        d.open_note()
        type_and_store(d, notebook, "Typed beside a read-only folder")
        d.exit_program()
    quiet_start(d, notebook, "Typed after the read-only folder")

    # Only the folder above is there, and it cannot take a new folder; nor can the settings be
    # written, which the exit says once before it ends.
    shutil.rmtree(browser)
    with read_only_folder(d, settings):
        d.start_kestrin()
        answer_notice(d, browser, "read-only", "read-only-above")
        d.open_note()
        type_and_store(d, notebook, "Typed below a read-only folder")
        save_shortcuts_unwritable(d, settings)
        d.menu("File", "Exit")
        box, text = d.message_box(timeout=30)
        d.screenshot("settings-not-saved")
        check(settings in text and "read-only" in text and "notes are not affected" in text,
              f"the exit does not say why the settings were not saved: {text!r}")
        check(not any(word in text for word in INTERNALS), f"the message shows internals: {text!r}")
        d.key("Return")
        code = d.wait_for_exit(10)
        check(code == 0, f"the program ended with {code} after its settings were not saved")
    quiet_start(d, notebook, "Typed after the read-only folder above")


run(journey)
