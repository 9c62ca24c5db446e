#!/usr/bin/python3
"""Side panes open wide enough to use: Global Search's query box and the Attributes pane's values
can be read in the default layout, and they come back at that width after a restart; each other
pane opens on the screen beside them (a screenshot of each kept for a look), and with all of
them open at once the window stays within the screen."""

from journey import check, run, wait_until

# Device-independent pixels; the journeys' screens have the design density.
SEARCH_BOX_MIN = 100
ATTRIBUTES_MIN = 180
# Where the screen has the room, a pane first opens at its default width, not its minimum.
ATTRIBUTES_DEFAULT = 218
ROOMY_SCREEN_WIDTH = 1400


def panes(d):
    main = d.main_window()
    return (d.find("frame", "Global Search", within=main), d.find("frame", "Attributes", within=main))


def check_widths(d, label):
    search, attributes = panes(d)
    box = d.find("text", "Search Notes", within=search)
    wait_until(lambda: box.extents()[2] >= SEARCH_BOX_MIN,
               f"a readable query box ({label}): {box.extents()}", timeout=10)
    check(attributes.extents()[2] >= ATTRIBUTES_MIN,
          f"the Attributes pane {attributes.extents()} is wide enough ({label})")
    x, _, w, _ = search.extents()
    check(x + w <= d.size[0], f"the search pane {search.extents()} is on the screen ({label})")
    # Its rightmost button keeps off the pane's edge, where the window's frame would cut it.
    grouping = d.find(None, "By Section", within=search)
    gx, _, gw, _ = grouping.extents()
    check(gx + gw < x + w, f"the By Section button {grouping.extents()} lies inside its pane ({label})")
    values = d.find("table column header", "Value", within=attributes, showing=False)
    check(values is not None, "the Attributes pane has its Value column")


# The panes of View > Panes besides the two of the default layout, by their titles.
OTHER_PANES = ["Tags", "Note Structure", "Note Backlinks", "Notebook Revisions"]
# Buttons of those panes, and the least width that shows their words where they have no picture.
PANE_BUTTONS = {"Note Backlinks": ("Expand All", "Collapse All")}
WORDS_WIDTH = 40


def look_at_each_pane(d):
    for pane in OTHER_PANES:
        d.menu("View", "Panes", pane)
        frame = d.find("frame", pane, within=d.main_window())
        wait_until(lambda: frame.extents()[2] > 0, f"the {pane} pane on the screen")
        d.screenshot("pane-" + pane.replace(" ", "-").lower())
        x, _, w, _ = frame.extents()
        check(x >= 0 and x + w <= d.size[0], f"the {pane} pane {frame.extents()} is on the screen")
        for button in PANE_BUTTONS.get(pane, ()):
            shown = d.find("push button", button, within=frame)
            # A picture is about square; words need their width.
            _, _, w, h = shown.extents()
            check(w >= WORDS_WIDTH or 0 < w <= 1.6 * h, f"the {button} button {shown.extents()} shows "
                  "its picture or its words")
        d.menu("View", "Panes", pane)
        wait_until(lambda: not frame.showing, f"the {pane} pane to close")


def open_every_pane(d):
    """Every pane open at once folds into tabs, and the window stays within the screen."""
    for pane in OTHER_PANES:
        d.menu("View", "Panes", pane)
        frame = d.find("frame", pane, within=d.main_window())
        wait_until(lambda: frame.extents()[2] > 0, f"the {pane} pane on the screen")

        def on_screen():
            x, _, w, _ = d.main_window().extents()
            return x >= 0 and x + w <= d.size[0]

        wait_until(on_screen, f"the window {d.main_window().extents()} within the screen with "
                   f"the {pane} pane open", timeout=5)
    d.screenshot("every-pane")
    for pane in OTHER_PANES:
        d.menu("View", "Panes", pane)


def journey(d, args):
    d.start_with_notebook()
    d.click(d.note_row("Note"))
    d.key("ctrl+shift+f")
    check_widths(d, "first opened")
    if d.size[0] >= ROOMY_SCREEN_WIDTH:
        _, attributes = panes(d)
        check(attributes.extents()[2] >= ATTRIBUTES_DEFAULT,
              f"the Attributes pane {attributes.extents()} opens at its default width")
    d.type("Note")
    d.key("Return")
    d.screenshot("panes")
    look_at_each_pane(d)
    open_every_pane(d)
    d.exit_program()

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    check_widths(d, "after a restart")
    if d.size[0] >= ROOMY_SCREEN_WIDTH:
        # Neither the other panes opening beside it nor the window's stored layout narrowed it.
        _, attributes = panes(d)
        check(attributes.extents()[2] >= ATTRIBUTES_DEFAULT,
              f"the Attributes pane {attributes.extents()} comes back at its opening width")
    d.screenshot("panes-after-restart")
    d.exit_program()


run(journey)
