#!/usr/bin/python3
"""Keys work from the start: right after the program starts again with its notebook, before any
menu has been opened, Ctrl+G opens Go to Anything."""

from journey import run, wait_until


def journey(d, args):
    d.start_with_notebook()
    d.exit_program()

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.note_row("Note")
    d.key("ctrl+g")
    dialog = d.window("Go to Anything", timeout=10)
    d.type("s")
    go = d.find("push button", "Go", within=dialog)
    wait_until(lambda: go.enabled, "a result to go to", timeout=10)
    d.screenshot("go-to-anything")
    d.key("Escape")
    d.exit_program()


run(journey)
