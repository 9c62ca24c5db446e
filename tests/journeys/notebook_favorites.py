#!/usr/bin/python3
"""A notebook added to the favourites is named by its notebook, not by its raw link, in the
Favorites menu and in Organize Favorites."""

import time

from journey import check, run, wait_until

NOTEBOOK = "Journal"


def journey(d, args):
    d.start_with_notebook()
    d.menu("Favorites", "Add Notebook")
    time.sleep(0.5)
    d.menu("Favorites")
    check(d._menu_entry(NOTEBOOK, 10) is not None, f"the Favorites menu names {NOTEBOOK!r}")
    d.screenshot("menu")
    d.key("Escape")
    time.sleep(0.3)

    d.menu("Favorites", "Organize")
    dialog = d.window("Organize Favorites")
    tree = d.find("tree", "Favorites:", within=dialog)
    cells = wait_until(lambda: [c.name or "" for c in d.find_all("table cell", within=tree)],
                       "the favourites listed")
    check(NOTEBOOK in cells, f"Organize Favorites names {NOTEBOOK!r}: {cells!r}")
    check(not any("kestrinapp:" in cell for cell in cells), f"a raw link is shown: {cells!r}")
    d.screenshot("organize")
    d.click(d.find("push button", "Close", within=dialog))
    d.exit_program()


run(journey)
