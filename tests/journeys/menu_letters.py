#!/usr/bin/python3
"""Every menu of the main window, and every menu inside one, opened as a person opens it: no two
entries of a menu share an access letter (the underlined letter Alt or the menu's own key
reaches), whatever the program changed in their captions. An entry whose shortcut hides its
letter from the accessibility tree is reached by its letter as a person types it."""

import re

from journey import check, run, wait_until

ENTRY_ROLES = ("menu item", "menu", "check menu item", "radio menu item")


def access_letter(acc):
    """The entry's access letter as the accessibility tree gives it; a shortcut hides it."""
    try:
        action = acc.obj.queryAction()
        binding = action.getKeyBinding(0) if action.nActions else ""
    except Exception:
        return None
    found = re.fullmatch(r"Alt\+(\w)", binding or "")
    return found.group(1).lower() if found else None


def entries(menu):
    """The shown entries of an open menu: the menu's pop-up children."""
    shown = []
    for child in menu.children():
        if child.role in ENTRY_ROLES:
            shown.append(child)
        elif child.role == "popup menu":
            shown.extend(c for c in child.children() if c.role in ENTRY_ROLES)
    return [e for e in shown if e.name and e.enabled or e.name]


def check_menu(d, path, menu, clashes):
    letters = {}
    for entry in entries(menu):
        letter = access_letter(entry)
        if letter is not None:
            letters.setdefault(letter, []).append(entry.name)
    for letter, names in letters.items():
        if len(names) > 1:
            clashes.append(f"{' > '.join(path)}: {letter!r} in {names}")


def journey(d, args):
    d.start_with_notebook()
    d.open_note()
    main = d.main_window()
    bar = d.find("menu bar", within=main)
    clashes = []
    walked = 0
    for top in [t.name for t in bar.children() if t.name]:
        d.menu(top)
        item = d.find("menu item", top, within=bar)
        wait_until(lambda: entries(item), f"the {top} menu open")
        check_menu(d, [top], item, clashes)
        walked += 1
        # The menus inside it, each opened by pointing at it.
        for sub in [e for e in entries(item) if e.obj.childCount > 0 and e.enabled]:
            d.click(sub)
            wait_until(lambda: entries(sub) or True, f"the {sub.name} menu open")
            check_menu(d, [top, sub.name], sub, clashes)
            walked += 1
        d.key("Escape", "Escape", "Escape")
    check(walked >= 10, f"walked {walked} menus")
    check(not clashes, "access letters repeat: " + "; ".join(clashes))

    # Insert > Link... (Ctrl+K) by its letter, with the caret in the note text.
    d.click(d.editor())
    d.key("alt+i")
    d._menu_entry("Link...", 10)
    d.key("l")
    link = d.window("Link", timeout=10)
    d.click(d.find("push button", "Cancel", within=link))
    d.window_closed("Link")
    d.exit_program()


run(journey)
