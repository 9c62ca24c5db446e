#!/usr/bin/python3
"""What a screen reader finds of the pop-up menus that no menu bar leads to: each context menu
and button drop-down shows on the accessibility bus as a menu of the program, named as a reader
speaks it, with its entries by name, while it shows on the screen."""

from journey import check, run, wait_until

ENTRY_ROLES = ("menu item", "menu", "check menu item", "radio menu item")


def shown_popup(d):
    """The name and entries' names of the pop-up menu a reader finds among the program's
    windows."""
    for window in d.windows():
        if window.role == "popup menu" and window.showing:
            # Qt's own text boxes write an entry's keys after a tab in its name.
            names = [c.name.split("\t")[0] for c in window.children() if c.role in ENTRY_ROLES]
            if names:
                return window.name, names
    return None


def expect_menu(d, label, name, entries):
    shown = wait_until(lambda: shown_popup(d), f"the {label} on the accessibility bus")
    print(f"{label}: {shown!r}")
    d.screenshot(label.replace(" ", "-"))
    check(shown[0] == name, f"the {label} is named {name!r} for a reader: {shown[0]!r}")
    check(set(entries) <= set(shown[1]), f"the {label} names its entries: {shown[1]!r}")
    d.key("Escape")
    wait_until(lambda: shown_popup(d) is None, f"the closed {label} gone from the bus")


def journey(d, args):
    d.start_with_notebook()
    main = d.main_window()
    d.click(d.find("page tab", "Section 1", within=main), button=3)
    expect_menu(d, "tab menu", "Section", {"Rename Section", "Delete Section", "Empty Trash"})

    button = d.find("push button", "New Note", within=main)
    x, y, w, h = button.extents()
    # The arrow at the button's right edge drops its menu down; the notebook's templates lead its
    # own entries.
    d.click((x + w - 4, y + h // 2))
    expect_menu(d, "new note menu", "New Note", {"Note", "Task", "Child Note"})

    d.click(d.note_row("Note"), button=3)
    expect_menu(d, "outline menu", "Notes", {"Cut", "Copy", "Paste"})

    attributes = d.attributes_pane()
    d.click(d.find("table cell", "Title", within=attributes), button=3)
    expect_menu(d, "attributes menu", "Attributes", {"Copy Value"})

    d.click(d.find("table cell", "Journal", within=d.find("tree", "Notebooks", within=main)),
            button=3)
    expect_menu(d, "notebook menu", "Notebook", {"Rename", "Close Notebook"})

    pane = d.global_search("Note")
    d.click(d.find("text", "Search Notes", within=pane), button=3)
    expect_menu(d, "search box menu", "Edit", {"Select All"})
    d.exit_program()


run(journey)
