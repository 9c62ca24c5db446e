#!/usr/bin/python3
"""The tray, with a tray host on the desktop: a click on the program's icon hides the window and
the next shows it again; a second start shows the hidden window instead of opening another; the
icon's menu ends the program with Exit, the notes kept."""

import re
import subprocess
import time

from journey import check, run, wait_until

WORDS = "Kept through the tray"


def tray_icon(d):
    """The centre of the program's icon, embedded in the tray host's panel: the host's X windows
    are found by their class, the icon as the child window it embedded."""
    for window in d.xdotool("search", "--class", "trayer").split():
        tree = subprocess.run(["xwininfo", "-children", "-id", window], env=d.env,
                              capture_output=True, text=True).stdout
        for width, height, x, y in re.findall(r"\): \(\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(\d+)\+(\d+)",
                                              tree):
            if int(width) > 4 and int(height) > 4:
                return int(x) + int(width) // 2, int(y) + int(height) // 2
    return None


def main_window_showing(d):
    return any(w.role == "frame" and w.showing and w.name.endswith(" - Kestrin")
               for w in d.windows())


def journey(d, args):
    d._spawn(["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
              "--width", "64", "--heighttype", "pixel", "--height", "32", "--expand", "false"],
             "trayer")
    # Hiding to the tray is what "Minimize to tray" asks; it is on for a new user.
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type(WORDS)
    wait_until(lambda: WORDS in (notebook.text_of("Note") or ""), "the typed words stored",
               timeout=20)
    icon = wait_until(lambda: tray_icon(d), "the program's icon in the tray")

    # A second start while the window is hidden brings that window back; no other one opens.
    d.click(icon)
    wait_until(lambda: not main_window_showing(d), "the window hidden by a click on the icon")
    d.screenshot("hidden")
    second = subprocess.run([d.program], env=d.env, cwd=d.home, timeout=60,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(second.returncode == 0, f"the second start ended with {second.returncode}")
    wait_until(lambda: main_window_showing(d), "the hidden window shown by the second start")
    frames = [w for w in d.windows() if w.role == "frame" and w.name.endswith(" - Kestrin")]
    check(len(frames) == 1, f"one main window after the second start: {[w.name for w in frames]}")
    check(d.running(), "the first program still runs")

    # Clicks on the icon hide and show the window in turn.
    for click in range(2):
        # A person's pace: clicks a moment apart, not a double click.
        time.sleep(1)
        # The icon moves when the host lays its icons out again (the second start had one).
        d.click(wait_until(lambda: tray_icon(d), "the program's icon in the tray"))
        wait_until(lambda: not main_window_showing(d), f"the window hidden by click {click + 1}")
        time.sleep(1)
        d.click(wait_until(lambda: tray_icon(d), "the program's icon in the tray"))
        wait_until(lambda: main_window_showing(d), "the window shown by the click after it")

    # The icon's menu: Exit, by its key, as the menu's underlined letter says.
    d.click(wait_until(lambda: tray_icon(d), "the program's icon in the tray"), button=3)
    d.screenshot("tray-menu")
    d.key("x")
    code = d.wait_for_exit(60)
    check(code == 0, f"the program ended with {code} after the tray menu's Exit")
    check(WORDS in (notebook.text_of("Note") or ""), "the notebook keeps the typed words")


run(journey)
