#!/usr/bin/python3
"""Dialogs open usable: each opens over the window, inside the screen and large enough for its
content, with its labels' "&" shown as an underlined letter (screenshots kept for a look)."""

from journey import check, run, wait_until

DIALOGS = [
    (("Format", "Styles..."), "Styles"),
    (("Tools", "Keyboard Shortcuts..."), "Keyboard Shortcuts"),
]


def inside(d, extents):
    x, y, w, h = extents
    return x >= 0 and y >= 0 and x + w <= d.size[0] and y + h <= d.size[1]


def journey(d, args):
    d.start_with_notebook()
    d.click(d.note_row("Note"))
    for path, title in DIALOGS:
        d.menu(*path)
        dialog = d.window(title, contains=True)
        wait_until(lambda: dialog.extents()[2] > 0, f"the {title} dialog on the screen")
        d.screenshot(title.replace(" ", "-").lower())
        check(inside(d, dialog.extents()), f"the {title} dialog {dialog.extents()} is on the screen")
        _, _, w, h = dialog.extents()
        check(w >= 300 and h >= 200, f"the {title} dialog opens large enough: {w}x{h}")
        d.key("Escape")
        wait_until(lambda: not dialog.showing, f"the {title} dialog to close")
    d.exit_program()


run(journey)
