#!/usr/bin/python3
"""First start in a fresh home: the welcome wizard, Skip Welcome and the getting-started page
shipped with the program, a new notebook by its name in a dialog centred over the window, and a
window that fits the screen; the next start shows no wizard."""

import os
import urllib.parse

from journey import check, run, wait_until


def journey(d, args):
    d.start_kestrin()
    d.skip_welcome()
    # Skip Welcome opens the getting-started page that ships with the program, not a web address.
    links = os.path.join(d.home, "opened-links.txt")
    wait_until(lambda: os.path.exists(links), "the getting-started page opened")
    with open(links) as f:
        opened = f.read().split()
    check(len(opened) == 1 and opened[0].startswith("file://"), f"the opened page is {opened}")
    page = urllib.parse.unquote(opened[0][len("file://"):])
    check(os.path.isfile(page) and "Getting started" in open(page).read(),
          f"the getting-started page {page} is a shipped file")
    main = d.main_window()
    check(main.name == "Kestrin", f"the empty window is titled {main.name!r}")

    d.menu("File", "New Notebook...")
    dialog = d.window("New Notebook")
    field = d.find("text", "Name:", within=dialog)
    wait_until(lambda: field.focused, "the focus in the name field", timeout=10)
    dx, dy, dw, dh = dialog.extents()
    mx, my, mw, mh = main.extents()
    check(abs((dx + dw // 2) - (mx + mw // 2)) <= 2 and abs((dy + dh // 2) - (my + mh // 2)) <= 2,
          f"the dialog at {dx},{dy} {dw}x{dh} is centred over the window at {mx},{my} {mw}x{mh}")
    d.type("Journal")
    d.key("Return")
    main = d.window("Section 1 - Kestrin", timeout=60, contains=True)
    wait_until(lambda: os.path.exists(d.notebook_path("Journal")), "the notebook file")
    d.screenshot("first-window")

    x, y, w, h = main.extents()
    width, height = d.size
    check(x >= 0 and y >= 0 and x + w <= width and y + h <= height,
          f"the window is at {x},{y} {w}x{h} on a {width}x{height} screen")
    check(w >= width * 3 // 4 and h >= height * 3 // 4,
          f"the window {w}x{h} uses most of the {width}x{height} screen")
    d.exit_program()

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    # The wizard would open once the start-up work is done, the notebook's page loaded with it.
    d.editor()
    d.screenshot("second-start")
    check(not any(w.name == "Welcome to Kestrin" and w.showing for w in d.windows()),
          "the welcome wizard stays away after Skip Welcome")
    d.exit_program()


run(journey)
