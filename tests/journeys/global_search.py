#!/usr/bin/python3
"""Tools > Global Search: a word that only one note holds finds exactly that note, in a search
box wide enough to read the query, and a click on the result opens the note."""

import os

import pyatspi

from journey import check, result_note_ids, run, wait_until

WORD = "pangolin"
FILES = {
    "Holiday.txt": f"We saw a {WORD} at the zoo.",
    "Shopping.txt": "Milk, bread and tea.",
}
FOUND = "Holiday.txt"


def shows_whole_text(box, screen_width):
    """The box lies on the screen and every character of its text inside it."""
    x, _, w, _ = box.extents()
    text = box.obj.queryText()
    if x < 0 or x + w > screen_width or text.characterCount == 0:
        return False
    first = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    last = text.getCharacterExtents(text.characterCount - 1, pyatspi.DESKTOP_COORDS)
    return first[0] >= x and last[0] + last[2] <= x + w


def fits_screen(d, window):
    x, y, w, h = window.extents()
    return x >= 0 and y >= 0 and x + w <= d.size[0] and y + h <= d.size[1]


def journey(d, args):
    notebook = d.start_with_notebook()
    folder = os.path.join(d.home, "Documents", "Clippings")
    os.makedirs(folder)
    for name, text in FILES.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text + "\n")
    d.import_folder(folder)
    wait_until(lambda: all(notebook.note_id_by_title(name) for name in FILES),
               "the imported notes in the notebook")
    found_id = notebook.note_id_by_title(FOUND)
    check(WORD in notebook.content_of(FOUND), f"the note {FOUND} holds {WORD!r}")

    pane = d.global_search(WORD)
    d.find("label", "1 note found", within=pane)
    results = d.find("tree", "Search Results", within=pane)
    shown = wait_until(lambda: result_note_ids(results), "a note in the search results")
    check(shown == [found_id], f"the search shows the notes {shown!r}, not only {found_id}")
    d.screenshot("results")
    box = d.find("text", "Search Notes", within=pane)
    check(shows_whole_text(box, d.size[0]),
          f"the query {WORD!r} does not fit the search box at {box.extents()}")

    main = d.main_window()
    if not fits_screen(d, main):
        # The pane lies beyond the screen's edge: a person maximizes the window to reach it.
        d.maximize(main.name)
        wait_until(lambda: fits_screen(d, main), "the window on the screen")
    d.click(d.find("table cell", FOUND, within=results))
    d.window(f"{FOUND} - Section 1 - Kestrin")
    wait_until(lambda: d.note_row(FOUND).has_state("selected"), f"the outline's {FOUND} selected")
    wait_until(lambda: FILES[FOUND] in d.editor_text(), "the note's text in the editor")
    d.screenshot("opened")
    d.exit_program()


run(journey)
