#!/usr/bin/python3
"""A new list perspective: New > New Perspective List shows every note of the section. In the
notebook's outline section it is read-only, so Insert > Note is off there; once it is the
section's default perspective it takes new notes, which are stored and still taken after a
restart."""

import subprocess

from journey import check, run, wait_until


def shown_windows(d):
    listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=d.env,
                            capture_output=True, timeout=30)
    return set(listed.stdout.decode().split())


def perspectives(d):
    return [item.name for item in d.find_all("list item", within=d.find(
        "list", "Perspectives", within=d.main_window()))]


def insert_note_enabled(d):
    """Whether the Insert menu offers Note; the menu is closed again."""
    bar = d.find("menu bar", within=d.main_window())
    insert = d.find("menu item", "Insert", within=bar)
    d.click(insert)
    enabled = d._menu_entry("Note", 10, within=insert).enabled
    d.key("Escape")
    return enabled


def journey(d, args):
    notebook = d.start_with_notebook()
    main = d.main_window()
    # The pane's menus are not in the accessible tree: they are walked with the keyboard.
    new = d.find("push button", "New", within=main)
    d.click(new)
    wait_until(lambda: new.has_state("pressed"), "the New Perspective menu")
    d.key("Down")  # New Perspective List, the first entry
    d.key("Return")
    wait_until(lambda: "List" in perspectives(d), "the new list perspective")
    wait_until(lambda: d.find_all("table cell", "Note", within=d.notes()),
               "the section's note in the list")
    d.screenshot("new-list")
    check(not insert_note_enabled(d),
          "Insert > Note is off in a list perspective of an outline section")

    before = shown_windows(d)
    d.click(d.find("list item", "List", within=main), button=3)
    wait_until(lambda: shown_windows(d) - before, "the perspective's menu")
    d.key("Down")  # Customize Perspective
    d.key("Down")  # Set Default Perspective
    d.key("Return")
    wait_until(lambda: "List★" in perspectives(d), "the list marked as the default perspective")
    check(insert_note_enabled(d), "Insert > Note is on in the default list perspective")
    d.insert_notes(notebook, "From the list")
    wait_until(lambda: d.find_all("table cell", "From the list", within=d.notes()),
               "the new note in the list")
    d.exit_program()
    check("From the list" in notebook.titles(), "the note is stored")

    d.start_kestrin()
    d.main_window(timeout=60)
    wait_until(lambda: "List★" in perspectives(d), "the default list perspective after a restart")
    wait_until(lambda: d.find_all("table cell", "From the list", within=d.notes()),
               "the note in the list after a restart")
    check(insert_note_enabled(d), "Insert > Note is on after a restart")
    d.exit_program()


run(journey)
