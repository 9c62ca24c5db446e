#!/usr/bin/python3
"""Maximize, File > Exit, start again: the window comes back maximized, as the window manager
and the screen show it."""

from journey import check, run, wait_until

TITLE = "Section 1 - Kestrin"
MAXIMIZED = {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"}


def journey(d, args):
    d.start_with_notebook()
    d.maximize(TITLE)
    main = d.window(TITLE, contains=True)
    width, height = d.size

    def screen_wide():
        box = main.extents()
        return box if box[2] == width else None

    # The window manager keeps its title bar on the screen; the rest of the screen is the frame's.
    maximized = wait_until(screen_wide, "the maximized window as wide as the screen")
    x, y, w, h = maximized
    check(x == 0 and 0 <= y < height // 10 and y + h == height,
          f"the maximized window is at {x},{y} {w}x{h} on a {width}x{height} screen")
    d.screenshot("maximized")
    d.exit_program()

    d.start_kestrin()
    main = d.window(TITLE, timeout=60, contains=True)
    # Once the outline shows the notebook the window has its final placement.
    d.note_row("Note")
    d.screenshot("after-restart")
    wait_until(lambda: MAXIMIZED <= d.wm_state(TITLE), "the window manager's maximized state",
               timeout=10)
    check(main.extents() == maximized,
          f"the window is at {main.extents()} after the restart, {maximized} before")
    d.exit_program()


run(journey)
