#!/usr/bin/python3
"""One Ctrl+click on a link opens it once: a web link pasted into a note reaches the browser
once, and a link to a file asks once whether to open it."""

import os
import time

from journey import check, clipboard, run, wait_until

WEB = "https://example.com/garden"


def ctrl_click(d, target):
    d.xdotool("keydown", "ctrl")
    try:
        d.click(target)
    finally:
        d.xdotool("keyup", "ctrl")


def opened(d):
    try:
        with open(os.path.join(d.home, "opened-links.txt")) as f:
            return [line.strip() for line in f if line.strip()]
    except FileNotFoundError:
        return []


def journey(d, args):
    plan = os.path.join(d.home, "Documents", "plan.txt")
    with open(plan, "w") as f:
        f.write("beds by the wall\n")
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    html = (f'<p>See <a href="{WEB}">the garden site</a> and '
            f'<a href="file://{plan}">the plan file</a>.</p>')
    with clipboard(d, "text/html", html):
        d.key("ctrl+v")
        wait_until(lambda: "garden site" in d.editor_text(), "the pasted links")
    wait_until(lambda: WEB in (notebook.content_of("Note") or ""), "the links stored")

    ctrl_click(d, d.find("link", "the garden site", within=d.editor()))
    wait_until(lambda: WEB in opened(d), "the web link opened")
    # A second opening would come within a moment of the first.
    time.sleep(3)
    check(opened(d).count(WEB) == 1, f"one Ctrl+click opened the web link {opened(d)}")

    ctrl_click(d, d.find("link", "the plan file", within=d.editor()))
    box, text = d.message_box()
    check("plan.txt" in text, f"the question names the file: {text!r}")
    d.screenshot("open-file")
    d.click(d.find("push button", "Yes", within=box))
    wait_until(lambda: any(plan in line for line in opened(d)), "the file opened")
    time.sleep(3)
    check(d.shown_message_box() is None, "the file link asked a second time")
    check(sum(plan in line for line in opened(d)) == 1, f"the file opened {opened(d)}")
    d.exit_program()


run(journey)
