#!/usr/bin/python3
"""A person looks at the window's pictures in light and in dark mode: the toolbars show a picture
on every button (captions only on the few that carry one, and short), the perspectives pane a
picture beside each perspective, and the Choose State dialog, opened from the note's Icon
attribute, the states' own pictures; the state picked is the note's icon in the notebook file."""

from journey import check, run, wait_until

# The toolbar buttons that show their caption beside the picture.
CAPTIONED = {"New Note", "Global Search", "Recent Edits", "Store Content", "Synchronize",
             "Feedback", "Add", "Search Notes"}
BUTTON_ROLES = ("push button", "toggle button", "check box")


def toolbar_buttons(d):
    buttons = []
    for bar in d.find_all("tool bar", within=d.main_window()):
        for role in BUTTON_ROLES:
            for button in d.find_all(role, within=bar):
                x, y, width, height = button.extents()
                # The bar's overflow button and the boxes' inner parts show no place of their own.
                if width > 0 and button.name and button.name != "More Buttons":
                    buttons.append((bar.name, button))
    return buttons


def check_toolbars_fit(d, args):
    """The bars end inside the window; on a small screen what does not fit goes to the bar's
    overflow button."""
    x, _, width, _ = d.main_window().extents()
    for bar, button in toolbar_buttons(d):
        bx, _, bwidth, _ = button.extents()
        check(bx + bwidth <= x + width, f"{bar}: {button.name!r} lies inside the window")
    if args.width < 1200:
        standard = d.find("tool bar", "Standard", within=d.main_window())
        more = d.find_all("check box", "More Buttons", within=standard)
        check(more and more[0].extents()[2] > 0, "the Standard bar's overflow button shows")
        d.click(more[0])
        d.screenshot("toolbar-overflow")
        d.click(more[0])


def check_toolbar_pictures(d):
    """A button of a bar that shows pictures alone is about as wide as high: a button without a
    picture would show its caption instead. The program test of the main window checks the
    icons themselves (AT-SPI tells nothing of a button's picture)."""
    buttons = toolbar_buttons(d)
    check(len(buttons) > 30, f"the toolbars show their buttons ({len(buttons)})")
    for bar, button in buttons:
        _, _, width, height = button.extents()
        check(len(button.name) <= 20, f"{bar}: the caption {button.name!r} is short")
        if button.name not in CAPTIONED:
            # A drop-down arrow widens a picture a little.
            check(width <= height * 1.6, f"{bar}: {button.name!r} shows a picture, not a caption "
                                         f"({width}x{height})")


def open_choose_state(d):
    """A double click on the value of the note's Icon attribute."""
    pane = d.find("tree", "Attributes", within=d.main_window())
    cells = d.find_all("table cell", within=pane)
    names = [cell.name for cell in cells]
    check("Icon" in names, f"the Attributes pane lists the Icon attribute: {names}")
    d.click(cells[names.index("Icon") + 1], double=True)
    return d.window("Choose State")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    # A change gives the Undo command a long caption; its button keeps the short one.
    d.click(d.editor())
    d.type("A trip to the sea")
    wait_until(lambda: "A trip to the sea" in (notebook.text_of("Note") or ""), "the text in the notebook",
               timeout=15)
    undo = d.find("push button", "Undo", within=d.find("tool bar", "Standard", within=d.main_window()))
    wait_until(lambda: undo.enabled, "Undo enabled after the typing")
    check_toolbar_pictures(d)
    check_toolbars_fit(d, args)
    # Two perspectives more, so the pane shows three of the section's own pictures besides the
    # system perspectives; the status bar with its layout buttons.
    listed = len(d.find_all("list item", within=d.find("list", "Perspectives",
                                                       within=d.main_window())))
    for downs in (1, 2):
        pane = d.find("list", "Perspectives", within=d.main_window()).parent()
        new = d.find("push button", "New", within=pane)
        d.click(new)
        # The button stays pressed while its menu shows.
        wait_until(lambda: new.has_state("pressed"), "the New Perspective menu")
        d.key(*["Down"] * downs, "Return")
    perspectives = d.find("list", "Perspectives", within=d.main_window())
    wait_until(lambda: len(d.find_all("list item", within=perspectives)) == listed + 2,
               "two perspectives more")
    # Back to the notebook's own perspective, with the note.
    d.click(d.find("list item", "Main", within=perspectives, contains=True))
    d.click(d.note_row("Note"))
    d.menu("View", "Status Bar")
    status = d.find("status bar", within=d.main_window())
    for name in ("Maximize Tree", "Restore Tree And Editor", "Maximize Editor"):
        d.find(None, name, within=status)
    d.screenshot("main-window-light")

    open_choose_state(d)
    d.screenshot("choose-state-light")
    d.type("very happy")
    d.screenshot("note-icon-chooser-light")
    d.key("Return")
    d.window_closed("Choose State")
    note = notebook.note_id_by_title("Note")
    wait_until(lambda: notebook.query(
        "SELECT v.number_value FROM attribute_value v JOIN attribute a ON a.id = v.attribute_id "
        "WHERE a.title = 'Icon' AND a.origin = 0 AND v.note_id = ?", (note,)) == [(14,)],
        "the note's icon is Very Happy in the notebook", timeout=15)
    d.screenshot("perspectives-light")

    d.menu("View", "Dark Mode", "Dark")
    wait_until(lambda: d.find_all("push button", "Undo", within=d.main_window()), "the dark window")
    check_toolbar_pictures(d)
    d.screenshot("main-window-dark")
    open_choose_state(d)
    d.screenshot("choose-state-dark")
    d.type("flag")
    d.screenshot("note-icon-chooser-dark")
    d.key("Escape")
    d.window_closed("Choose State")
    d.screenshot("perspectives-dark")
    d.exit_program()


run(journey)
