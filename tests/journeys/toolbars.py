#!/usr/bin/python3
"""View > Toolbars lists the window's toolbars: the hidden Search toolbar is shown from there,
and it is still shown after a restart."""

from journey import check, run, wait_until


def search_bar_showing(d):
    return any(bar.showing and bar.extents()[2] > 0
               for bar in d.find_all("tool bar", "Search", within=d.main_window()))


def journey(d, args):
    d.start_with_notebook()
    check(not search_bar_showing(d), "the Search toolbar is hidden at first")
    d.menu("View", "Toolbars", "Search")
    wait_until(lambda: search_bar_showing(d), "the Search toolbar to show")
    d.screenshot("search-toolbar")
    d.exit_program()

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    wait_until(lambda: search_bar_showing(d), "the Search toolbar after a restart", timeout=10)
    d.exit_program()


run(journey)
