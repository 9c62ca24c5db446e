#!/usr/bin/python3
"""A search that finds every note of a large notebook, then File > Close Notebook: the window
answers within a second and the search pane keeps none of the closed notebook's results."""

import os
import subprocess
import time

from journey import check, run, wait_until

NOTES = 30000
# The search pane's bench tool makes the notebook: notes with text in twenty sections.
MAKER = os.path.join("info", "search", "goto_search_bench")


def found_labels(d, pane):
    return [label.name for label in d.find_all("label", None, within=pane)
            if "found" in (label.name or "")]


def journey(d, args):
    d.past_first_start()
    path = os.path.join(d.home, "Documents", "Large.knb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    maker = os.path.join(os.path.dirname(d.program), MAKER)
    made = subprocess.run([maker, str(NOTES), f"--notebook={path}"], capture_output=True,
                          timeout=120, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    check(made.returncode == 0 and os.path.exists(path), f"the notebook made: {made.stderr[-300:]!r}")

    d.start_kestrin(path)
    wait_until(lambda: d.main_window().name != "Kestrin", "the large notebook open", timeout=60)
    pane = d.global_search("has:text")
    said = wait_until(lambda: found_labels(d, pane), "the search's count", timeout=60)
    d.screenshot("found")

    d.menu("File")
    close = d._menu_entry("Close Notebook", 10)
    started = time.monotonic()
    d.click(close)
    wait_until(lambda: d.main_window().name == "Kestrin", "the notebook closed", timeout=30)
    took = time.monotonic() - started
    check(took < 1, f"closing after the search took {took:.1f} s")
    check(not found_labels(d, pane), "the pane still counts the closed notebook's results")
    print(f"{said[0]}; closed in {took:.2f} s")
    d.screenshot("closed")
    d.exit_program()


run(journey)
