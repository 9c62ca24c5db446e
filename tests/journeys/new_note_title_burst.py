#!/usr/bin/python3
"""A new note's title typed at once after the click or key that makes the note, while the note
before it is open for typing: Insert > Note clicked in the menu, the toolbar's New Note clicked,
and Ctrl+N pressed in the note's text. Every letter of the title lands in the new note's title:
none in the outline, in the note before or in its text."""

import time

from journey import check, run


def burst_after(d, action, title):
    """The action, then the title's letters with no pause and Enter, as a fast typist gives them."""
    action()
    d.xdotool("type", "--delay", 0, "--", title)
    d.key("Return")


def titled(d, notebook, title, before_titles, before_texts):
    made = notebook.new_title(before_titles, title)
    check(made == [title], f"the new note is titled {made!r}, not {title!r}")
    check(sorted(notebook.titles()) == sorted(before_titles + [title]),
          f"the other titles changed: {sorted(notebook.titles())!r}")
    changed = {note: text for note, text in notebook.contents().items()
               if before_texts.get(note, "") != text and text}
    check(not changed, f"a note's text changed as the title was typed: {changed!r}")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    main = d.main_window()

    def menu_note():
        bar = d.find("menu bar", within=main)
        d.click(d.find("menu item", "Insert", within=bar))
        entry = d._menu_entry("Note", 10)
        x, y = entry.center()
        d.xdotool("mousemove", x, y, "click", 1)

    def toolbar_note():
        x, y = d.find("push button", "New Note", within=main).center()
        d.xdotool("mousemove", x, y, "click", 1)

    def key_in_text():
        d.click(d.editor())
        d.xdotool("key", "ctrl+n")

    def key_after_row_click():
        x, y = d.note_row("Note").center()
        d.xdotool("mousemove", x, y, "click", 1, "key", "ctrl+n")

    def filtered_menu_note():
        d.click(d.find("text", "Filter Notes", within=main, contains=True))
        d.type("Note")
        time.sleep(1)
        menu_note()

    for action, title in ((menu_note, "Clicked menu title"), (toolbar_note, "Toolbar title"),
                          (key_in_text, "Typed after text"), (filtered_menu_note, "Filtered title"),
                          (key_after_row_click, "Right after a click")):
        d.click(d.note_row("Note"))
        before_titles, before_texts = notebook.titles(), notebook.contents()
        burst_after(d, action, title)
        titled(d, notebook, title, before_titles, before_texts)
        d.screenshot(title.replace(" ", "-"))
    d.exit_program()


run(journey)
