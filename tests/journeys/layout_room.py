#!/usr/bin/python3
"""The main window's room, shared out as a person opens side panes: every right-hand pane opens
in pairs and all of them together beside the Notebooks pane; the window restarts with all of
them, restored and then maximized. Each time the note editor keeps at least 40 % of the window
and never less than 300 px, every pane keeps its least width, the note list keeps the width the
person dragged it to, and on the roomy screen it shows a 40-character title whole."""

import subprocess
import time

from journey import check, run, wait_until

TITLE = "Section 1 - Kestrin"
LONG_TITLE = "Shopping list for the weekend trip north"
ROOMY_SCREEN_WIDTH = 1400
RIGHT_PANES = ("Tags", "Notebook Revisions", "Global Search", "Note Structure", "Note Backlinks")
# Pairs that open each pane beside another, then all of them.
SETS = (("Tags", "Notebook Revisions"), ("Global Search", "Note Structure"),
        ("Note Backlinks", "Tags"), RIGHT_PANES)
# The least a side pane keeps: its headers and a word or two of its rows.
PANE_LEAST = 150
NOTEBOOKS_LEAST = 110
EDITOR_LEAST = 300
SLACK = 6


def text_width(text):
    """The width the program's font (DejaVu Sans, 12 px) gives the text."""
    out = subprocess.run(["convert", "-font", "DejaVu-Sans", "-pointsize", "12",
                          f"label:{text}", "-format", "%w", "info:"],
                         capture_output=True, timeout=30).stdout.decode()
    return int(out or 0)


def editor_width(d):
    return d.editor().extents()[2]


def note_list_width(d):
    return d.notes().extents()[2]


def shown_panes(d):
    main = d.main_window()
    shown = {}
    for name in ("Attributes",) + RIGHT_PANES:
        # A pane folded behind another's tab is placed off the screen.
        frames = [f for f in d.find_all("frame", name, within=main)
                  if f.extents()[2] > 0 and f.extents()[0] >= 0]
        if frames:
            shown[name] = frames[0].extents()[2]
    return shown


def check_room(d, label, dragged=None):
    main = d.main_window()

    def room():
        x, _, width, _ = main.extents()
        editor = editor_width(d)
        faults = []
        if x < 0 or x + width > d.size[0]:
            faults.append(f"the window ({x}, {width} px) is not within the screen")
        if editor + SLACK < max(0.4 * width, EDITOR_LEAST):
            faults.append(f"the editor has {editor} of {width} px")
        for name, pane in shown_panes(d).items():
            if pane + SLACK < PANE_LEAST:
                faults.append(f"{name} has {pane} px")
        notebooks = d.find_all("tree", "Notebooks", within=main)
        if notebooks and 0 < notebooks[0].extents()[2] < NOTEBOOKS_LEAST - SLACK:
            faults.append(f"Notebooks has {notebooks[0].extents()[2]} px")
        if dragged is not None and abs(note_list_width(d) - dragged) > SLACK:
            faults.append(f"the note list has {note_list_width(d)} px, dragged to {dragged}")
        return faults

    # The layout settles over a few passes after a pane opens.
    deadline = time.monotonic() + 8
    while room() and time.monotonic() < deadline:
        time.sleep(0.2)
    d.screenshot("room-" + label.replace(" ", "-"))
    check(not room(), f"{label}: " + "; ".join(room()))


def panes(d, names, show=True):
    for name in names:
        d.menu("View", "Panes", name)
        if show:
            d.find("frame", name, within=d.main_window())
        else:
            wait_until(lambda: not [f for f in d.find_all("frame", name, within=d.main_window())
                                    if f.extents()[2] > 0], f"the {name} pane closed")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, LONG_TITLE)
    roomy = d.size[0] >= ROOMY_SCREEN_WIDTH
    if roomy:
        cell = d.note_row(LONG_TITLE)
        wait_until(lambda: cell.extents()[2] >= text_width(LONG_TITLE),
                   f"the note list shows {LONG_TITLE!r} whole: {cell.extents()[2]} px for "
                   f"{text_width(LONG_TITLE)}", timeout=8)
    check_room(d, "first start")

    # The person widens the note list by the edge of the perspectives panel beside it.
    x, y, w, h = d.notes().extents()
    wanted = 400 if roomy else 165
    px, py, pw, ph = d.find("list", "Perspectives", within=d.main_window()).extents()
    edge = px + pw + 2
    d.drag((edge, y + h // 2), (edge + wanted - w, y + h // 2))
    wait_until(lambda: abs(note_list_width(d) - wanted) <= SLACK,
               f"the note list dragged to {wanted} px: {note_list_width(d)}", timeout=5)
    dragged = note_list_width(d)

    for names in SETS:
        panes(d, names)
        check_room(d, " and ".join(names)[:60], dragged)
        if names is not RIGHT_PANES:
            panes(d, names, show=False)
    check_room(d, "every pane", dragged)
    d.exit_program()

    d.start_kestrin()
    d.window(TITLE, timeout=60, contains=True)
    d.find("frame", "Global Search", within=d.main_window())
    check_room(d, "every pane after a restart", dragged)
    d.screenshot(f"every-pane-after-restart-{d.size[0]}x{d.size[1]}")
    d.maximize(TITLE)
    check_room(d, "every pane maximized", dragged)
    d.exit_program()

    d.start_kestrin()
    d.window(TITLE, timeout=60, contains=True)
    wait_until(lambda: {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= d.wm_state(TITLE),
               "the window maximized again", timeout=20)
    check_room(d, "every pane after a restart maximized", dragged)
    d.screenshot(f"every-pane-after-restart-maximized-{d.size[0]}x{d.size[1]}")
    d.exit_program()


run(journey)
