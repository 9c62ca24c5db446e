#!/usr/bin/python3
"""A menu opened at once after a protected notebook opens stays open: File > Open Notebook...,
the password typed into its prompt and Enter, and as soon as the window shows the notebook a
click on File; 1.5 s later its menu still shows, and Escape closes it. A plain notebook opened
the same way is the control. Several rounds, as the fault came in some of them only."""

import os
import subprocess
import time

from journey import check, run, wait_until

PASSWORD = "menu after open"
PROMPT = "Notebook Password"
ROUNDS = 6
STAYS_SECONDS = 1.5


def make_notebook(d, path, password):
    maker = os.path.join(os.path.dirname(d.program), "panes", "large_outline_notebook")
    subprocess.run([maker, path, password, "20"], check=True, capture_output=True, timeout=300)


def file_dialog(d):
    def pick():
        for w in d.windows():
            if w.role in ("dialog", "frame") and w.showing and not w.name.endswith("Kestrin"):
                if d.find_all("text", "File name:", within=w):
                    return w
        return None

    return wait_until(pick, "the file dialog")


def shown_windows(d):
    """The places (x, y, width, height) of the X windows the screen shows now."""
    listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", ""],
                            env=d.env, capture_output=True, timeout=30).stdout.decode().split()
    places = []
    for window in listed:
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=d.env,
                               capture_output=True, timeout=30).stdout.decode()
        values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        if all(k in values for k in ("X", "Y", "WIDTH", "HEIGHT")):
            places.append(tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")))
    return places


def file_menu(d):
    """File's open menu: its pop-up as the accessibility bus shows it, or None."""
    bar = d.find("menu bar", within=d.main_window())
    item = d.find("menu item", "File", within=bar)
    return next((p for p in item.children() if p.role == "popup menu" and p.showing and
                 p.extents()[2] > 0), None)


def file_menu_open(d):
    """Whether File's menu shows: on the accessibility bus, and its window on the screen."""
    menu = file_menu(d)
    return menu is not None and tuple(menu.extents()) in shown_windows(d)


def open_and_click_file(d, path, password, number):
    """The notebook opened through File > Open Notebook... (and its prompt); File clicked the
    moment the window's title names the notebook. Returns whether the menu stayed open."""
    d.menu("File", "Open Notebook...")
    dialog = file_dialog(d)
    d.type_into(d.find("text", "File name:", within=dialog), path)
    d.key("Return")
    if password:
        prompt = d.window(PROMPT, timeout=60)
        field = d.find("password text", "Enter Password:", within=prompt)
        wait_until(lambda: field.focused, "the focus in the password field")
        d.type(password)
        d.xdotool("key", "Return")
    # Found before the notebook shows, so the click follows its title at once.
    bar = d.find("menu bar", within=d.main_window())
    file_item = d.find("menu item", "File", within=bar)
    wait_until(lambda: d.main_window(timeout=60).name.endswith(" - Kestrin"),
               "the notebook shown", timeout=60, poll=0.02)
    d.click(file_item)
    time.sleep(STAYS_SECONDS)
    stayed = file_menu_open(d)
    d.screenshot(f"{'protected' if password else 'plain'}-{number}")
    if stayed:
        d.key("Escape")
        wait_until(lambda: file_menu(d) is None, "File's menu closed")
    d.menu("File", "Close Notebook")
    wait_until(lambda: d.main_window().name == "Kestrin", "the notebook closed", timeout=60)
    return stayed


def journey(d, args):
    folder = os.path.join(d.home, "Documents")
    protected = os.path.join(folder, "Protected.knb")
    plain = os.path.join(folder, "Plain.knb")
    make_notebook(d, protected, PASSWORD)
    make_notebook(d, plain, "")
    d.past_first_start()
    d.start_kestrin()
    d.main_window()
    closed = []
    for number in range(1, ROUNDS + 1):
        for path, password in ((plain, ""), (protected, PASSWORD)):
            if not open_and_click_file(d, path, password, number):
                closed.append(f"round {number}, {'protected' if password else 'plain'}")
    check(not closed, f"File's menu closed by itself within {STAYS_SECONDS} s of its click in "
                      f"{len(closed)} of {2 * ROUNDS} opens: {closed}")
    d.exit_program()


run(journey)
