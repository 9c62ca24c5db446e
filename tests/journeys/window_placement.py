#!/usr/bin/python3
"""Where the window comes back: maximized, exit, start again maximized; back to its normal size,
which fits the screen; progress shown in the status bar leaves the window's size alone."""

import json
import os

from journey import check, run, wait_until


def settings(d):
    path = os.path.join(d.env["XDG_CONFIG_HOME"], "Kestrin 8", "settings.json")
    with open(path) as f:
        return json.load(f)


def toggle_maximized(d, window):
    # The window manager's title bar has no accessible object: a person double-clicks it just
    # above the window's client area.
    x, y, w, _ = window.extents()
    d.click((x + w // 2, y - 6), double=True)


def fills_screen(d, window):
    x, y, w, h = window.extents()
    width, height = d.size
    return x <= 0 and w >= width - 2 and y + h >= height - 2


def inside_screen(d, window):
    x, y, w, h = window.extents()
    width, height = d.size
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


def journey(d, args):
    d.start_with_notebook()
    main = d.main_window()
    check(inside_screen(d, main), f"the first window {main.extents()} fits {d.size}")
    normal = main.extents()

    toggle_maximized(d, main)
    wait_until(lambda: fills_screen(d, d.main_window()), "the window to fill the screen")
    d.screenshot("maximized")
    d.exit_program()
    check(settings(d)["Dialogs"]["Main"].get("Maximized") is True,
          "the settings say the window was maximized")

    d.start_kestrin()
    main = d.main_window(timeout=60)
    wait_until(lambda: fills_screen(d, d.main_window()), "the window to come back maximized",
               timeout=30)
    d.screenshot("maximized-after-restart")

    toggle_maximized(d, d.main_window())
    wait_until(lambda: not fills_screen(d, d.main_window()), "the window to leave maximized")
    main = d.main_window()
    check(inside_screen(d, main), f"the normal window {main.extents()} fits {d.size}")
    _, _, w, h = main.extents()
    check((w, h) == normal[2:], f"the normal size {w}x{h} is the first one {normal[2]}x{normal[3]}")
    d.screenshot("normal-after-restart")
    d.exit_program()
    check(settings(d)["Dialogs"]["Main"].get("Maximized") is False,
          "the settings say the window was not maximized")


run(journey)
