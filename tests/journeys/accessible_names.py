#!/usr/bin/python3
"""Every control a person uses has a name a screen reader reads: the main window with its panes
and status bar, and the dialogs a person opens often, each page of the options too. A box whose
name is only the choice it shows counts as unnamed. Each unnamed control is listed with its
role, its place and the objects around it, so that it can be named where it is built."""

import re

from journey import check, run, wait_until

# The roles of the controls a person works with.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "spin button", "slider", "tree", "tree table", "table", "list", "page tab",
    "menu item", "document web",
}
# What the main window's controls are called; a journey finds each by this name.
MAIN_WINDOW_NAMES = [
    ("tree", "Notebooks"), ("list", "Perspectives"), ("tree", "Notes"), ("text", "Filter Notes"),
    ("text", "Title"), ("document web", "Note Editor"), ("combo box", "Zoom"),
    ("combo box", "Style"),
]
# Their rows, cells and page contents are the control's own business.
NOT_ENTERED = {"tree", "tree table", "table", "list", "document web"}


def named_by_value(acc):
    """A box whose name is only the choice it shows: Qt's name for a box nothing names."""
    if acc.role != "combo box":
        return False
    choices = [item.name for child in acc.children() if child.role == "list"
               for item in child.children()]
    edits = [child.text() for child in acc.children() if child.role == "text"]
    return acc.name in choices or acc.name in edits


def unnamed_controls(root):
    """(role, extents, parent chain) of every showing control under root that has no name."""
    found = []

    def walk(acc, chain):
        if not acc.showing:
            return
        if acc.role in CONTROL_ROLES and not acc.name.strip():
            found.append((acc.role, acc.extents(), " < ".join(reversed(chain))))
        elif named_by_value(acc):
            found.append((f"{acc.role} named {acc.name!r} by its value", acc.extents(),
                          " < ".join(reversed(chain))))
        if acc.role in NOT_ENTERED:
            return
        here = chain + [f"{acc.role} {acc.name!r}"]
        for child in acc.children():
            walk(child, here)

    walk(root, [])
    return found


class Survey:
    """What each place showed without a name."""

    def __init__(self, d):
        self.d = d
        self.places = []

    def look(self, place, root):
        # The tree changes under the walk while a window settles: a walk that fails is redone.
        found = wait_until(lambda: (unnamed_controls(root),), f"a walk over {place}")[0]
        self.places.append((place, found))
        self.d.screenshot(re.sub(r"[^a-z0-9]+", "-", place.lower()).strip("-"))

    def report(self):
        total = 0
        for place, found in self.places:
            for role, (x, y, w, h), chain in found:
                print(f"UNNAMED in {place}: {role} at {x},{y} {w}x{h} in {chain}", flush=True)
            total += len(found)
        return total


def dialog(d, survey, menu_path, title, pages=None):
    """Opens the dialog, looks at it (at each of its pages in the named list), and closes it."""
    d.menu(*menu_path)
    window = d.window(title, timeout=30)
    # Settled once its buttons are on the screen.
    d.find("push button", within=window)
    place = " > ".join(menu_path)
    survey.look(place, window)
    if pages is not None:
        page_list = d.find("list", pages, within=window)
        names = [item.name for item in d.find_all("list item", within=page_list)]
        for name in names[1:]:
            d.click(d.find("list item", name, within=window))
            wait_until(lambda: d.find("list item", name, within=window).has_state("selected"),
                       f"the {name} page")
            survey.look(f"{place} {name}", window)
    d.key("Escape")
    d.window_closed(title)


def journey(d, args):
    d.start_with_notebook()
    survey = Survey(d)
    # A chosen note shows its title bar and tag box over the editor.
    d.click(d.note_row("Note"))
    d.editor()
    main = d.main_window()
    # The first window fits the screen; the formatting bar's last boxes need all of its width.
    d.maximize(main.name)
    main = d.main_window()
    for role, name in MAIN_WINDOW_NAMES:
        d.find(role, name, within=main)
    survey.look("the main window", main)

    for pane in ("Tags", "Note Structure", "Note Backlinks", "Notebook Revisions"):
        d.menu("View", "Panes", pane)
        d.find(None, pane, within=d.main_window())
    d.menu("View", "Status Bar")
    d.find("status bar", within=d.main_window())
    d.menu("Tools", "Global Search")
    d.find(None, "Search Notes", within=d.find("frame", "Global Search", within=d.main_window()))
    survey.look("the main window with its panes", d.main_window())
    # With every pane open the screen leaves the editor no room; a person closes them again.
    for pane in ("Tags", "Note Structure", "Note Backlinks", "Notebook Revisions"):
        d.menu("View", "Panes", pane)

    dialog(d, survey, ("File", "New Notebook..."), "New Notebook")
    dialog(d, survey, ("File", "Notebook Properties..."), "Notebook Properties")
    dialog(d, survey, ("File", "Export..."), "Export")
    dialog(d, survey, ("Tools", "Options..."), "Options", pages="Pages")
    d.click(d.editor())
    dialog(d, survey, ("Format", "Font..."), "Font")

    unnamed = survey.report()
    check(unnamed == 0, f"{unnamed} controls have no accessible name (listed above)")
    d.exit_program()


run(journey)
