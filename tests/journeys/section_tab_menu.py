#!/usr/bin/python3
"""A section tab's menu acts on the tab right-clicked: with the second section shown, Rename
Section from the first tab's menu renames the first section, not the one shown."""

import time

from journey import check, run, wait_until


def tab_names(d):
    return [tab.name for tab in d.find_all("page tab", within=d.main_window())]


def section_titles(notebook):
    return [row[0] for row in notebook.query("SELECT title FROM section ORDER BY position")]


def journey(d, args):
    notebook = d.start_with_notebook()
    d.click(d.find("page tab", "+", within=d.main_window()))
    wait_until(lambda: "Section 2" in d.main_window().name, "the new Section 2 shown")

    d.click(d.find("page tab", "Section 1", within=d.main_window()), button=3)
    # The menu opens on the next turn of the program's event loop; its first item is Rename.
    time.sleep(0.5)
    d.key("Down", "Return")
    d.window("Rename Section")
    d.key("ctrl+a")
    d.type("Renamed")
    d.key("Return")
    wait_until(lambda: tab_names(d)[:2] == ["Renamed", "Section 2"],
               f"the first tab renamed (tabs {tab_names(d)!r})")
    titles = section_titles(notebook)
    check("Renamed" in titles and "Section 2" in titles and "Section 1" not in titles,
          f"the file names the first section Renamed and keeps Section 2: {titles!r}")
    d.screenshot("renamed")
    d.exit_program()


run(journey)
