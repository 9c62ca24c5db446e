#!/usr/bin/python3
"""A check box the person inserts and ticks stays ticked: Insert > Checkbox, words typed after
it, a click on the box, more words; the note is stored with the box ticked, and after File > Exit
and a new start the box shows ticked on the page and to a screen reader. A second click unticks
it, and that too outlives a restart."""

import re

from journey import check, run, wait_until

TICKED = re.compile(r"<input[^>]*\bchecked\b")


def stored_ticked(notebook):
    return bool(TICKED.search(notebook.content_of("Note") or ""))


def the_box(d):
    return d.find("check box", within=d.editor(), timeout=30)


def click_box_and_type_on(d, words):
    d.click(the_box(d))
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(words)
    wait_until(lambda: words.strip() in d.editor_text(), "the words typed after the click")


def restart(d):
    d.exit_program()
    d.start_kestrin()
    d.main_window()
    d.open_note()
    wait_until(lambda: "water the plants" in d.editor_text(), "the note after the restart",
               timeout=30)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type("Today: ")
    d.menu("Insert", "Checkbox")
    d.type("water the plants")
    wait_until(lambda: "<input" in (notebook.content_of("Note") or ""), "the box stored")

    click_box_and_type_on(d, " today")
    wait_until(lambda: the_box(d).checked, "the box ticked on the screen")
    wait_until(lambda: stored_ticked(notebook) and "today" in (notebook.text_of("Note") or ""),
               "the ticked box and the words after it stored", timeout=15)
    d.screenshot("ticked")

    restart(d)
    check(the_box(d).checked, "the box is unticked after a restart")
    d.screenshot("ticked-after-restart")

    click_box_and_type_on(d, " and the roses")
    wait_until(lambda: not the_box(d).checked, "the box unticked on the screen")
    wait_until(lambda: not stored_ticked(notebook) and "roses" in (notebook.text_of("Note") or ""),
               "the unticked box stored", timeout=15)
    restart(d)
    check(not the_box(d).checked, "the box is ticked again after a restart")
    d.exit_program()


run(journey)
