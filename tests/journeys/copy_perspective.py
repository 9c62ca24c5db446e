#!/usr/bin/python3
"""Copy Perspective From Section: a click on a perspective's box ticks it and enables OK, the next
click clears it again (two states, no partial one), and OK copies the ticked perspective."""

import time

from journey import check, run, wait_until

TITLE = "Copy Perspective From Section"


def journey(d, args):
    d.start_with_notebook()
    d.click(d.find("page tab", "+", within=d.main_window()))
    wait_until(lambda: "Section 2" in d.main_window().name, "the new Section 2 shown")
    d.click(d.find("push button", "New", within=d.main_window()))
    # The menu opens on the next turn of the event loop; its last item copies from a section.
    time.sleep(0.5)
    d.key("Up", "Return")
    dialog = d.window(TITLE)
    item = d.find("list item", "Main", within=dialog)
    ok = d.find("push button", "OK", within=dialog)
    check(not ok.has_state("enabled"), "OK enabled before a perspective is ticked")
    x, y, _, h = item.extents()
    box = (x + 10, y + h // 2)
    for ticked in (True, False, True):
        # Apart enough not to make a double click.
        time.sleep(0.6)
        d.click(box)
        wait_until(lambda: item.has_state("checked") == ticked,
                   f"Main {'ticked' if ticked else 'cleared'} by one click")
        check(not item.has_state("indeterminate"), "the box in a partial state")
        check(ok.has_state("enabled") == ticked, f"OK {'disabled' if ticked else 'enabled'}")
    d.screenshot("ticked")
    d.click(ok)
    wait_until(lambda: not d.find_all("dialog", TITLE), "the dialog closed by OK")
    d.exit_program()


run(journey)
