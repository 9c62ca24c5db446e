#!/usr/bin/python3
"""The section strip's menus: a right click on the strip's space after the tabs (or on its plus)
offers New Section, a right click on a tab that section's own menu; a new section made from the
one and moved to the trash from the other is added to the file and taken out of the notebook's
sections again."""

import subprocess

from journey import check, run, wait_until


def tab_names(d):
    return [tab.name for tab in d.find_all("page tab", within=d.main_window())]


def section_titles(notebook):
    return [row[0] for row in notebook.query("SELECT title FROM section WHERE origin = 1 ORDER BY position")]


def shown_windows(d):
    listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=d.env,
                            capture_output=True, timeout=30)
    return set(listed.stdout.decode().split())


def right_click_menu(d, target, *keys):
    """A right click on the target, then the keys once its menu shows: a pop-up menu is no
    child of the accessible tree, so its entries are walked with the keyboard."""
    before = shown_windows(d)
    d.click(target, button=3)
    wait_until(lambda: shown_windows(d) - before, "the menu of the right click")
    d.key(*keys)


def journey(d, args):
    notebook = d.start_with_notebook()
    before = section_titles(notebook)
    strip = d.find("page tab list", within=d.main_window())
    x, y, w, h = strip.extents()
    # Well past the plus, in the strip's own space.
    right_click_menu(d, (x + w - 40, y + h // 2), "Down", "Return")  # New Section, its one entry
    wait_until(lambda: len(tab_names(d)) == 3, f"a new tab (tabs {tab_names(d)!r})")
    made = [name for name in tab_names(d) if name not in ("Section 1", "+")][0]
    wait_until(lambda: made in section_titles(notebook), f"the section {made!r} in the file")
    d.screenshot("new-section")

    # Rename Section, then Delete Section.
    right_click_menu(d, d.find("page tab", made, within=d.main_window()), "Down", "Down", "Return")
    box, text = d.message_box()
    d.screenshot("delete-question")
    check(made in text, f"the question names the section: {text!r}")
    d.click(d.find("push button", "Move to Trash", within=box))
    wait_until(lambda: made not in tab_names(d), f"the tab {made!r} gone (tabs {tab_names(d)!r})")
    d.exit_program()
    # The trash keeps the section, in the Deleted Items group, out of the notebook's own.
    kept = [row[0] for row in notebook.query(
        "SELECT s.title FROM section s JOIN section_group g ON g.id = s.section_group_id "
        "WHERE g.title NOT IN ('Deleted Items Section Group', 'Templates Section Group') "
        "ORDER BY s.position")]
    check(kept == before, f"the notebook's own sections are {kept!r}, not {before!r}")


run(journey)
