#!/usr/bin/python3
"""What the side panes and the outline show at the window's first layout: the Attributes pane's
captions whole beside their values, an outline four levels deep with every title whole, and a
Global Search result with its long title and its excerpt wrapped whole, the found word among
them, in a pane of its default width."""

import functools
import math
import subprocess

from journey import check, run, wait_until

# A note's rows, each a child of the one before.
BRANCH = ("Project planning", "Quarterly budget review", "Travel arrangements", "Hotel bookings")
FOUND_TITLE = "Preparations for the lantern festival in spring"
WORD = "pangolin"
# Ten words, the most of an excerpt, so that the excerpt is the text itself.
BODY = f"Extraordinary preparations around the lantern festival meet the wandering {WORD}"
# A cell's text margins and the picture before a row's title.
CELL_MARGIN = 6
ROW_PICTURE = 16
SLACK = 2


@functools.lru_cache(maxsize=None)
def text_width(text, bold=False):
    """The width the program's font (DejaVu Sans, 12 px) gives the text."""
    font = "DejaVu-Sans-Bold" if bold else "DejaVu-Sans"
    out = subprocess.run(["convert", "-font", font, "-pointsize", "12", f"label:{text}",
                          "-format", "%w", "info:"], capture_output=True, timeout=30).stdout.decode()
    return int(out or 0)


def cut_captions(d):
    """The Attributes pane's captions that their cells cut, with the cell's and text's widths."""
    cells = [c for c in d.attributes_pane().children() if c.role == "table cell"]
    cut = []
    # Captions and values alternate; the categories' captions are bold.
    for caption, value in zip(cells[::2], cells[1::2]):
        if not caption.name or caption.extents()[2] <= 0:
            continue
        bold = value.name == "" and caption.extents()[0] < value.extents()[0] - caption.extents()[2]
        wanted = text_width(caption.name, bold=bold) + CELL_MARGIN
        if caption.extents()[2] + SLACK < wanted:
            cut.append((caption.name, caption.extents()[2], wanted))
    return cut


def cut_titles(d, titles):
    """The outline's titles whose cells are narrower than the title, with the widths."""
    cut = []
    for title in titles:
        width = d.note_row(title).extents()[2]
        wanted = text_width(title) + ROW_PICTURE + CELL_MARGIN
        if width + SLACK < wanted:
            cut.append((title, width, wanted))
    return cut


def expect_titles(d, titles, label):
    """Every title's cell as wide as its title, and the deepest row's title brought into the list
    by its scroll bar where it reaches past the list's edge."""
    wait_until(lambda: not cut_titles(d, titles),
               f"the outline shows every title whole {label} (title, cell, wanted): "
               f"{cut_titles(d, titles)!r}", timeout=8)
    deepest = titles[-1]
    wanted = text_width(deepest) + ROW_PICTURE + CELL_MARGIN

    def past_edge():
        nx, _, nw, _ = d.notes().extents()
        return d.note_row(deepest).extents()[0] + wanted - (nx + nw)

    for _ in range(30):
        if past_edge() <= SLACK:
            break
        # The arrow at the right end of the list's scroll bar, along its bottom edge.
        nx, ny, nw, nh = d.notes().extents()
        d.click((nx + nw - 6, ny + nh - 6))
    check(past_edge() <= SLACK, f"{deepest!r} reaches {past_edge()} px past the outline's edge "
          f"{label}, out of a person's reach")


def wrapped_lines(text, width):
    """The least lines the text takes wrapped within the width."""
    return math.ceil(text_width(text) / max(1, width))


def journey(d, args):
    notebook = d.start_with_notebook()
    d.click(d.note_row("Note"))
    d.insert_notes(notebook, BRANCH[0])
    for title in BRANCH[1:]:
        d.insert_notes(notebook, title, entry="Child Note")
    d.click(d.note_row("Note"))
    d.insert_notes(notebook, FOUND_TITLE)
    d.click(d.editor())
    d.type(BODY)
    wait_until(lambda: WORD in (notebook.text_of(FOUND_TITLE) or ""), "the note's text stored")
    d.click(d.note_row(BRANCH[-1]))

    # The Attributes pane is open from the first start.
    # A note four levels down has a parent: its row shows once the pane shows the note.
    cut = wait_until(lambda: (cut_captions(d),) if d.attribute_cell("Parent Title") else None,
                     "the Attributes pane showing the note")[0]
    d.screenshot("attributes")
    check(not cut, f"the Attributes pane cuts its captions (caption, cell, wanted): {cut!r}")

    titles = ("Note",) + BRANCH
    expect_titles(d, titles, "at the first start")
    d.screenshot("outline")

    pane = d.global_search(WORD)
    results = d.find("tree", "Search Results", within=pane)
    cell = d.find("table cell", FOUND_TITLE, within=results)

    def short():
        _, _, width, height = cell.extents()
        text = width - ROW_PICTURE - CELL_MARGIN
        # A line of the pane's font is 14 px high.
        wanted = 14 * (wrapped_lines(FOUND_TITLE, text) + wrapped_lines(BODY, text))
        return None if height + SLACK >= wanted else (width, height, wanted)

    shown = wait_until(lambda: (short(),), "a look at the result")[0]
    if shown is not None:
        # The excerpt comes once the row shows.
        wait_until(lambda: short() is None, f"the result's title and excerpt whole: (width, "
                   f"height, wanted) {short()!r}", timeout=5)
    d.screenshot("search-result")
    # Global Search takes its room from the outline beside the Attributes pane, or folds it
    # behind a tab of its own.
    expect_titles(d, titles, "beside Global Search and the Attributes pane")
    main = d.main_window()
    tab = (d.find_all("page tab", "Attributes", within=main) or [None])[0]
    if tab is not None and min(tab.extents()) >= 0:
        d.click(tab)
        wait_until(lambda: d.attributes_pane().extents()[0] >= 0, "the Attributes pane in front")
    cut = wait_until(lambda: (cut_captions(d),), "a walk over the Attributes pane")[0]
    d.screenshot("attributes-beside-search")
    check(not cut, f"the Attributes pane beside Global Search cuts its captions (caption, cell, "
          f"wanted): {cut!r}")
    d.exit_program()


run(journey)
