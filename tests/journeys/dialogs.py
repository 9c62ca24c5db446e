#!/usr/bin/python3
"""Dialogs open usable: each dialog of the menus opens over the window, inside the screen and
large enough for its content, with its labels' "&" shown as an underlined letter (a screenshot
of each kept for a look). A terminate signal after them all ends the program cleanly."""

import os
import re

from journey import check, run, wait_until

# Menu paths whose dialogs a person meets; the note editor has the focus for the Format ones.
DIALOGS = [
    ("File", "New Notebook..."),
    ("File", "Page Setup..."),
    ("File", "Print..."),
    ("File", "Notebook Properties..."),
    ("File", "Password Protection..."),
    ("File", "Export..."),
    ("File", "Import..."),
    ("Favorites", "Organize"),
    ("Insert", "Date and Time..."),
    ("Insert", "Link..."),
    ("Insert", "Code Snippet..."),
    ("Format", "Font..."),
    ("Format", "Paragraph..."),
    ("Format", "Styles..."),
    ("Format", "Conditional Formatting..."),
    ("Tools", "Go to Anything..."),
    ("Tools", "Find..."),
    ("Tools", "Replace..."),
    ("Tools", "Forms..."),
    ("Tools", "Plug-ins..."),
    ("Tools", "Keyboard Shortcuts..."),
    ("Tools", "Customize Toolbars..."),
    ("Tools", "Options..."),
    ("Table", "Insert"),
    ("Help", "About Kestrin..."),
]
# Labels that show their "&" (one not doubled) rather than underline the letter after it.
LITERAL_AMPERSAND = re.compile(r"(^|[^&])&([^&]|$)")
# How far a dialog's centre may lie from its window's: the frames the window manager adds.
CENTRE_SLACK = 40
# Room for "App default (Note)" beside its picture and the box's arrow.
TEMPLATE_BOX_MIN = 170


def inside(d, extents):
    x, y, w, h = extents
    return x >= 0 and y >= 0 and x + w <= d.size[0] and y + h <= d.size[1]


def opened_window(d, main):
    """The window the last command opened over the main window."""
    def pick():
        for w in d.windows():
            if w.showing and w.name != main.name and w.role in ("dialog", "frame", "window") \
                    and w.extents()[2] > 0:
                return w
        return None
    return wait_until(pick, "a window over the main window", timeout=30)


def centre(extents):
    x, y, w, h = extents
    return x + w // 2, y + h // 2


def check_notebook_properties(d, dialog):
    """The template box shows its whole caption; the location its start and its last folder."""
    box = d.find("combo box", "Default note template:", within=dialog)
    check(box.extents()[2] >= TEMPLATE_BOX_MIN,
          f"the template box {box.extents()} has room for {box.name!r}")
    folder = os.path.dirname(d.notebook_path("Journal"))
    described = [label.name for label in d.find_all("label", within=dialog)
                 if label.obj.description == folder]
    check(described, f"a label holds the location {folder!r} as its description")
    shown = described[0]
    check(shown.startswith(folder[:4]) and shown.endswith(os.path.basename(folder)),
          f"the location {shown!r} shows its start and its last folder")


def look_at(d, path, keys=None):
    """The dialog of a menu path, or of keys pressed where the focus is (path then names it)."""
    main = d.main_window()
    if keys:
        d.key(keys)
    else:
        d.menu(*path)
    dialog = opened_window(d, main)
    title = dialog.name or path[-1]
    name = re.sub(r"[^a-z0-9]+", "-", " ".join(path).lower()).strip("-")
    d.screenshot(name)
    check(inside(d, dialog.extents()), f"the {title} dialog {dialog.extents()} is on the screen")
    (dx, dy), (mx, my) = centre(dialog.extents()), centre(main.extents())
    check(abs(dx - mx) <= CENTRE_SLACK and abs(dy - my) <= CENTRE_SLACK,
          f"the {title} dialog {dialog.extents()} is centred over the window {main.extents()}")
    if path == ("File", "Notebook Properties..."):
        check_notebook_properties(d, dialog)
    _, _, w, h = dialog.extents()
    check(w >= 200 and h >= 100, f"the {title} dialog opens large enough: {w}x{h}")
    for label in d.find_all("label", within=dialog):
        check(not LITERAL_AMPERSAND.search(label.name),
              f"the {title} dialog's label {label.name!r} shows its '&'")
    d.key("Escape")
    wait_until(lambda: not dialog.showing, f"the {title} dialog to close")


def journey(d, args):
    d.start_with_notebook()
    d.click(d.note_row("Note"))
    for path in DIALOGS:
        if path[0] in ("Insert", "Format", "Table"):
            d.click(d.editor())
        look_at(d, path)
    # Find from the note as a person opens it, by its key.
    d.click(d.editor())
    look_at(d, ("Note Editor", "Find by key"), keys="ctrl+f")
    # After every dialog was shown and closed, the system's signal ends it as File > Exit does.
    d.terminate("after every dialog was shown and closed")


run(journey)
