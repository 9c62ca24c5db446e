#!/usr/bin/python3
"""Spelling on a fresh install: a misspelt word typed into a note is marked on the screen, its
context menu offers suggestions, and the one chosen replaces it in the notebook."""

import os
import re
import subprocess

from journey import check, run, wait_until

TYPED = "This word is mispeled "
HUNSPELL = "/usr/share/hunspell/en_US.dic"
SKIPPED_EXIT_CODE = 77


def red_marks(d, name):
    """The pixels of the note's first line drawn in the red of a spelling mark."""
    path = d.screenshot(name)
    paragraph = d.find("paragraph", within=d.editor())
    x, y, w, h = paragraph.extents()
    # The wavy line sits just under the text, inside the paragraph's box or a little below it.
    crop = f"{w}x{h + 6}+{x}+{y}"
    pixels = subprocess.run(["convert", path, "-crop", crop, "+repage", "txt:-"],
                            capture_output=True, text=True, timeout=30).stdout
    count = 0
    for match in re.finditer(r"\((\d+),(\d+),(\d+)", pixels):
        r, g, b = (int(v) for v in match.groups())
        if r > 180 and g < 90 and b < 90:
            count += 1
    return count


def journey(d, args):
    if not os.path.exists(HUNSPELL):
        print("no system hunspell dictionary for en_US", flush=True)
        raise SystemExit(SKIPPED_EXIT_CODE)
    notebook = d.start_with_notebook()
    d.open_note()

    tools = d.find("menu item", "Tools", within=d.find("menu bar", within=d.main_window()))
    d.click(tools)
    check(d._menu_entry("Check Spelling", 10).checked, "Tools > Check Spelling is on")
    d.key("Escape")

    d.click(d.editor())
    d.type(TYPED)
    wait_until(lambda: "mispeled" in d.editor_text(), "the typed words on the screen")
    wait_until(lambda: red_marks(d, "typed") > 10, "the misspelt word marked", timeout=20)

    # The context menu at the caret, inside the word: a suggestion replaces it.
    d.key("ctrl+Left")
    d.key("Right")
    d.key("Menu")
    d.screenshot("suggestions")
    d.key("Down")
    d.key("Return")
    wait_until(lambda: "mispeled" not in d.editor_text(), "the suggestion in the note")
    shown = d.editor_text()
    check(shown.startswith("This word is ") and len(shown.split()) == 4,
          f"one word replaced: {shown!r}")
    wait_until(lambda: red_marks(d, "corrected") == 0, "no word marked any more", timeout=20)
    d.exit_program()
    stored = notebook.text_of("Note") or ""
    check(shown.split()[3] in stored and "mispeled" not in stored, f"the notebook holds {stored!r}")


run(journey)
