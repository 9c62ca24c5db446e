#!/usr/bin/python3
"""The note editor is the pane that grows: on a first start it has at least 40 % of the window
(on a roomy screen more, once the note list beside it shows a long title whole, which LayoutRoom
checks); Global Search and the Tags pane take their room from the other
panes and leave the editor 40 %; a restart maximized with Global Search open keeps that too; and
every pane and the Perspectives panel close from the close mark in their headers."""

from journey import check, run, wait_until

TITLE = "Section 1 - Kestrin"
ROOMY_SCREEN_WIDTH = 1400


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

    # Back with every pane, maximized: the stored layout comes back with the room shared out.
    d.menu("View", "Panes", "Notebooks")
    d.menu("View", "Panes", "Attributes")
    d.key("ctrl+shift+f")
    d.find("frame", "Global Search", within=d.main_window())
    d.maximize(TITLE)
    expect_share(d, 0.4, "maximized")
    d.exit_program()

    d.start_kestrin()
    d.window(TITLE, timeout=60, contains=True)
    wait_until(lambda: {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= d.wm_state(TITLE),
               "the window maximized again", timeout=20)
    d.find("frame", "Global Search", within=d.main_window())
    expect_share(d, 0.4, "after a restart maximized")
    check(editor_width(d) >= 300, f"the note editor is {editor_width(d)} px wide after the restart")
    d.exit_program()


run(journey)
