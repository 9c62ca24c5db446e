#!/usr/bin/python3
"""The note editor keeps its room as the window is made narrower with side panes folded into
tabs: Global Search opened from the toolbar in a second section, a start again, Notebook
Revisions opened beside it, the first section shown and then the second, and the window's edge
dragged in to 1200 and 1024 px. The editor keeps 40 % of the window (the panes of a group of tabs
give way only down to the widest least among them, so the rest comes from the note list)."""

import time

from journey import check, run, wait_until

EDITOR_SHARE = 0.4
EDITOR_LEAST = 300
SLACK = 6
SIZES = ((1200, 760), (1024, 700))


def section(d, name):
    d.click(d.find("page tab", name, within=d.main_window()))
    wait_until(lambda: f"{name} - Kestrin" in d.main_window().name, f"{name} shown")


def editor_short(d):
    width = d.main_window().extents()[2]
    editor = d.editor().extents()[2]
    if editor + SLACK >= max(EDITOR_SHARE * width, EDITOR_LEAST):
        return None
    return f"the note editor has {editor} of the window's {width} px"


def journey(d, args):
    d.start_with_notebook()
    d.open_note()
    d.click(d.find("page tab", "+", within=d.main_window()))
    wait_until(lambda: "Section 2" in d.main_window().name, "Section 2 shown")
    main = d.main_window()
    d.click(next(b for b in d.find_all("push button", "Global Search", within=main)
                 if b.extents()[2] > 0))
    d.find("frame", "Global Search", within=d.main_window())
    d.exit_program()

    d.start_kestrin()
    d.window("Section 2 - Kestrin", timeout=60, contains=True)
    d.editor()
    d.menu("View", "Panes", "Notebook Revisions")
    d.find("frame", "Notebook Revisions", within=d.main_window())
    section(d, "Section 1")
    section(d, "Section 2")
    window = d.x_window("Kestrin")
    for width, height in SIZES:
        d.xdotool("windowsize", window, width, height)
        wait_until(lambda: abs(d.main_window().extents()[2] - width) <= SLACK,
                   f"the window {width} px wide")
        # The layout settles over a few passes after the window's size changes.
        deadline = time.monotonic() + 8
        while editor_short(d) and time.monotonic() < deadline:
            time.sleep(0.2)
        d.screenshot(f"room-{width}")
        short = editor_short(d)
        check(short is None, f"at {width}x{height}: {short}")
    d.exit_program()


run(journey)
