#!/usr/bin/python3
"""What a screen reader finds of the pop-up menus that no menu bar leads to: a section tab's
context menu and the New Note button's drop-down show on the accessibility bus as a menu of the
program, with their entries by name, while they show on the screen."""

from journey import check, run, wait_until

ENTRY_ROLES = ("menu item", "menu", "check menu item", "radio menu item")


def shown_popup(d):
    """The entries' names of the pop-up menu a reader finds among the program's windows."""
    for window in d.windows():
        if window.role == "popup menu" and window.showing:
            names = [c.name for c in window.children() if c.role in ENTRY_ROLES]
            if names:
                return names
    return None


def journey(d, args):
    d.start_with_notebook()
    d.click(d.find("page tab", "Section 1", within=d.main_window()), button=3)
    names = wait_until(lambda: shown_popup(d), "the tab's menu on the accessibility bus")
    print("tab menu:", names)
    check({"Rename Section", "Delete Section", "Empty Trash"} <= set(names),
          f"the tab's menu names its entries: {names!r}")
    d.screenshot("tab-menu")
    d.key("Escape")
    wait_until(lambda: shown_popup(d) is None, "the closed menu gone from the bus")

    button = d.find("push button", "New Note", within=d.main_window())
    x, y, w, h = button.extents()
    # The arrow at the button's right edge drops its menu down.
    d.click((x + w - 4, y + h // 2))
    names = wait_until(lambda: shown_popup(d), "the New Note menu on the accessibility bus")
    print("new note menu:", names)
    # The notebook's templates lead its own entries.
    check({"Note", "Task", "Child Note"} <= set(names),
          f"the New Note menu names its templates and entries: {names!r}")
    d.screenshot("new-note-menu")
    d.key("Escape")
    d.exit_program()


run(journey)
