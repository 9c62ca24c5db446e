#!/usr/bin/python3
"""What a screen reader finds: the reminder window is a frame, titled by its count, and each of
its controls has a name; a note's attachment, whose box may show its name cut, is an item of the
"Attachments" list under its whole name, on the box's place; the Global Search box has the most
of its pane's width."""

import os

from journey import check, run, wait_until

ATTACHMENT = "Quarterly figures for the board meeting in spring.txt"
# The search box takes the pane's width, but for its margins and the picture of its button.
MIN_SEARCH_SHARE = 0.75
CONTROL_ROLES = {"push button", "toggle button", "check box", "combo box", "text", "list", "tree",
                 "spin button"}


def unnamed_controls(window):
    """(role, extents) of every showing control of the window without a name."""
    found = []

    def walk(acc):
        if not acc.showing:
            return
        if acc.role in CONTROL_ROLES and not acc.name.strip():
            found.append((acc.role, acc.extents()))
        if acc.role not in ("list", "tree", "tree table", "table"):
            for child in acc.children():
                walk(child)

    walk(window)
    return found


def attach(d, path):
    d.menu("Insert", "Attachment...")
    chooser = d.window("Insert Attachments")
    d.type_into(d.find("text", "File name:", within=chooser), path)
    d.key("Return")
    d.window_closed("Insert Attachments")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_due_reminder()
    window = d.window("1 reminder", timeout=30)
    check(window.role == "frame", f"the reminder window is a {window.role!r}")
    d.find("table cell", "Note", within=d.find("tree", "Reminders", within=window))
    unnamed = wait_until(lambda: (unnamed_controls(window),), "a walk over the reminder window")[0]
    check(not unnamed, f"controls of the reminder window without a name: {unnamed!r}")
    d.screenshot("reminder-window")
    d.key("Escape")
    d.window_closed("1 reminder")

    path = os.path.join(d.home, ATTACHMENT)
    with open(path, "w") as f:
        f.write("figures\n")
    attach(d, path)
    wait_until(lambda: any(r[1] == ATTACHMENT[:-4] or r[1] == ATTACHMENT for r in notebook.resources()),
               f"the attachment in the file ({notebook.resources()!r})")
    strip = d.find("list", "Attachments", within=d.main_window())
    # Named as the box shows it whole: the file's name and its size.
    item = d.find("list item", f"{ATTACHMENT} (8 B)", within=strip)
    sx, sy, sw, sh = strip.extents()
    x, y, w, h = item.extents()
    check(w > 0 and h > 0 and sx <= x and x + w <= sx + sw and sy <= y and y + h <= sy + sh,
          f"the item {item.extents()} lies on the strip {strip.extents()}")
    d.screenshot("attachment")

    d.menu("Tools", "Global Search")
    pane = d.find("frame", "Global Search", within=d.main_window())
    box = d.find("text", "Search Notes", within=pane)
    d.find("push button", "Search", within=pane)
    share = box.extents()[2] / pane.extents()[2]
    check(share >= MIN_SEARCH_SHARE,
          f"the search box is {box.extents()[2]} px of a {pane.extents()[2]} px pane")
    d.screenshot("global-search")

    d.exit_program()


run(journey)
