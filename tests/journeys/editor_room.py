#!/usr/bin/python3
"""The note editor is the pane that grows: on a first start it has at least 40 % of the window
(on a roomy screen more, once the note list beside it shows a long title whole, which LayoutRoom
checks); Global Search and the Tags pane take their room from the other
panes and leave the editor 40 %; a restart maximized with Global Search open keeps that too; and
every pane and the Perspectives panel close from the close mark in their headers. With every
side pane open and the note list never dragged, the window comes back from a restart, restored
and maximized, with the editor's page at 40 % and at least 300 px."""

import time

from journey import check, run, wait_until

TITLE = "Section 1 - Kestrin"
ROOMY_SCREEN_WIDTH = 1400
EDITOR_LEAST = 300
RIGHT_PANES = ("Attributes", "Tags", "Notebook Revisions", "Global Search", "Note Structure",
               "Note Backlinks")
SLACK = 4


def editor_width(d):
    """The width of the note editor's page as the accessibility tree reports it."""
    return d.editor().extents()[2]


def expect_share(d, share, label):
    main = d.main_window()
    wanted = int(main.extents()[2] * share)
    # The layout settles over a few passes after a pane opens.
    wait_until(lambda: editor_width(d) >= wanted,
               f"the note editor at least {share:.0%} of the window ({label}): "
               f"{editor_width(d)} of {main.extents()[2]}", timeout=10)
    d.screenshot("editor-" + label.replace(" ", "-"))


def settled(measure, timeout=10):
    """The measure once it has held for a second and a half: the layout takes a few passes, and
    a width seen on the way is not what the person is left with."""
    deadline = time.monotonic() + timeout
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        try:
            value = measure()
        except Exception:  # the tree changes under the walk; try again
            value = None
        if value != last:
            last, since = value, time.monotonic()
        elif time.monotonic() - since >= 1.5:
            break
        time.sleep(0.2)
    return last


def expect_every_pane(d, label):
    """The editor's page has its room once the layout has settled."""
    main = d.main_window()
    room = settled(lambda: (main.extents()[2], editor_width(d)))
    width, editor = room
    wanted = max(0.4 * width, EDITOR_LEAST)
    d.screenshot(f"every-pane-{label.replace(' ', '-')}-{d.size[0]}x{d.size[1]}")
    check(editor + SLACK >= wanted,
          f"the note editor's page has {editor} of {width} px with every pane open ({label})")


def close_from_header(d, pane):
    main = d.main_window()
    # A pane folded behind another shows its tab: the person brings it to the front first.
    tab = (d.find_all("page tab", pane, within=main) or [None])[0]
    if tab is not None and not tab.has_state("selected") and min(tab.extents()) >= 0:
        d.click(tab)
    frame = d.find("frame", pane, within=main)
    close = d.find("push button", "Close", within=frame)
    wait_until(lambda: close.extents()[0] >= 0 and close.extents()[1] >= 0 and close.extents()[2] > 0,
               f"the close mark of the {pane} pane on the screen: {close.extents()}")
    d.click(close)
    wait_until(lambda: not frame.showing, f"the {pane} pane closed from its header")


def journey(d, args):
    d.start_kestrin()
    d.skip_welcome()
    d.new_notebook("Journal")
    d.open_note()
    expect_share(d, 0.4, "first start")

    d.key("ctrl+shift+f")
    d.find("text", "Search Notes", within=d.find("frame", "Global Search", within=d.main_window()))
    expect_share(d, 0.4, "global search")
    d.menu("View", "Panes", "Tags")
    d.find("frame", "Tags", within=d.main_window())
    expect_share(d, 0.4, "tags")

    # Each pane closes from its own header, the panes folded into tabs among them.
    for pane in ("Tags", "Global Search", "Attributes"):
        close_from_header(d, pane)
    main = d.main_window()
    perspectives = d.find("list", "Perspectives", within=main)
    d.click(d.find("push button", "Close Perspectives Panel", within=main))
    wait_until(lambda: not perspectives.showing, "the Perspectives panel closed from its header")
    notebooks = d.find("tree", "Notebooks", within=main)
    d.click(d.find("push button", "Close Notebooks Pane", within=main))
    wait_until(lambda: not notebooks.showing, "the Notebooks pane closed from its header")
    d.screenshot("panes-closed")

    # Back with every pane, the note list at the width the layout gave it: the stored layout
    # comes back with the room shared out after a restart, restored, then maximized, then after a
    # restart maximized.
    d.menu("View", "Panes", "Notebooks")
    # The button at the end of the filter box beside the note list brings the panel back.
    d.click(d.find("check box", "Toggle Perspectives", within=d.main_window()))
    d.find("list", "Perspectives", within=d.main_window())
    for pane in RIGHT_PANES:
        d.menu("View", "Panes", pane)
        d.find("frame", pane, within=d.main_window())
    d.exit_program()

    d.start_kestrin()
    d.window(TITLE, timeout=60, contains=True)
    d.find("frame", "Global Search", within=d.main_window())
    expect_every_pane(d, "after a restart")
    d.maximize(TITLE)
    expect_every_pane(d, "maximized")
    d.exit_program()

    d.start_kestrin()
    d.window(TITLE, timeout=60, contains=True)
    wait_until(lambda: {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= d.wm_state(TITLE),
               "the window maximized again", timeout=20)
    d.find("frame", "Global Search", within=d.main_window())
    expect_every_pane(d, "after a restart maximized")
    d.exit_program()


run(journey)
