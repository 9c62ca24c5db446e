#!/usr/bin/python3
"""Benchmark of the real program on a notebook of 100,000 notes (20 top-level rows): Enter in the
file dialog of File > Open Notebook... to the painted outline (goal < 300 ms), Enter in the
password dialog of the encrypted copy to its painted outline less that round's key derivation
as the program timed it (goal < 150 ms), the same in starts of the program that are given the
encrypted copy or reopen it (goal < 150 ms), and in the fully expanded outline: View > Expand All
and End to the painted last row (goal < 1 s together), Enter (a new note) to the painted row (goal < 100 ms), Undo of the note to
the painted outline with its count, and End and Enter again after the Undo. A probe grabs the
outline's part of the screen every few milliseconds; a figure is the time from the key's press to
the last change of that part before it rests. Not a test: it prints figures.

    /usr/bin/python3 tests/journeys/outline_bench.py --program build/app/kestrin --output /tmp/ob
        [--expanded-only | --open-only | --start-only]
"""

import os
import re
import statistics
import subprocess
import time

from journey import Notebook, check, run, wait_until
from screen_probe import (REST_SECONDS, Screen, XK_CONTROL_L, XK_END, XK_HOME, XK_RETURN, XK_Z,
                          time_to_rest)

PASSWORD = "bench password"
ROUNDS = 3
# An in-place editor's caret blinks about twice a second: a box holding one rests once no change
# came for this long, the blinks aside.
CARET_REST_SECONDS = 0.4


def file_dialog(d):
    def pick():
        for w in d.windows():
            if w.role in ("dialog", "frame") and w.showing and w.name != d.main_window().name:
                if d.find_all("text", "File name:", within=w):
                    return w
        return None

    return wait_until(pick, "the file dialog")


def open_notebook_dialog(d, path):
    """File > Open Notebook... with the file's path typed; Enter is left to the caller."""
    d.menu("File", "Open Notebook...")
    dialog = file_dialog(d)
    d.type_into(d.find("text", "File name:", within=dialog), path)
    time.sleep(0.5)
    return dialog


def close_notebook(d):
    d.menu("File", "Close Notebook")
    wait_until(lambda: d.main_window().name == "Kestrin", "the notebook closed", timeout=60)


def outline_shown(d):
    d.window("Section 1 - Kestrin", timeout=120, contains=True)
    d.note_row("Note 1", timeout=120)


def make_notebook(program, path, password=None, notes=None):
    maker = os.path.join(os.path.dirname(program), "panes", "large_outline_notebook")
    extra = ([password] if password else []) + ([str(notes)] if notes else [])
    result = subprocess.run([maker, path] + extra, check=True, capture_output=True, text=True,
                            timeout=600)
    print(result.stdout.strip(), flush=True)
    found = re.search(r"key derivation: (\d+) ms", result.stdout)
    return int(found.group(1)) if found else 0


def report(label, figures, goal):
    shown = ", ".join(f"{f:.0f}" for f in figures)
    print(f"{label}: median {statistics.median(figures):.0f} ms; runs {shown} ms "
          f"(goal < {goal} ms)", flush=True)


def last_derivation(d):
    """The milliseconds of the program's latest key derivation, from its log."""
    with open(d.kestrin_log, errors="replace") as log:
        found = re.findall(r"key derived in (\d+) ms", log.read())
    check(found, "the program's log names the key derivation's time")
    return int(found[-1])


def bench(d, args):
    folder = os.path.join(d.home, "Documents")
    os.makedirs(folder, exist_ok=True)
    plain = os.path.join(folder, "Large.knb")
    encrypted = os.path.join(folder, "Large encrypted.knb")
    make_notebook(d.program, plain)
    if not args.expanded_only:
        make_notebook(d.program, encrypted, PASSWORD)

    d.past_first_start()
    # The program names each key derivation's time in its log.
    d.env["QT_LOGGING_RULES"] = "kestrin.opening.info=true"
    d.start_kestrin()
    d.main_window()
    screen = Screen(d.env["DISPLAY"])
    # A first opening finds where the outline is drawn and warms the file's pages.
    open_notebook_dialog(d, plain)
    d.key("Return")
    outline_shown(d)
    x, y, width, height = d.notes().extents()
    box = (x, y, width, min(height, 400))
    if args.expanded_only:
        expanded_outline(d, screen, box, plain)
        return
    close_notebook(d)
    if args.start_only:
        d.exit_program()
        d.wait_for_exit()
        protected_start(d, screen, box, encrypted)
        return

    figures = []
    for _ in range(ROUNDS):
        open_notebook_dialog(d, plain)
        figure, changes = time_to_rest(screen, box, lambda: screen.press(XK_RETURN))
        outline_shown(d)
        d.screenshot("plain-opened")
        print(f"  plain: changes at {', '.join(f'{c:.0f}' for c in changes)} ms", flush=True)
        figures.append(figure)
        close_notebook(d)
    report("Enter in the open dialog to the painted outline, plain", figures, 300)

    # The derivation's time varies with the machine's load by a hundred milliseconds and more:
    # each round takes off its own, as the program timed it.
    figures = []
    derivations = []
    for _ in range(ROUNDS):
        open_notebook_dialog(d, encrypted)
        d.key("Return")
        figure, derivation, changes = password_entered(d, screen, box)
        d.screenshot("encrypted-opened")
        derivations.append(derivation)
        print(f"  encrypted: changes at {', '.join(f'{c:.0f}' for c in changes)} ms, key "
              f"derived in {derivation} ms", flush=True)
        figures.append(figure)
        close_notebook(d)
    report("Enter in the password dialog to the painted outline less its key derivation "
           f"(median {statistics.median(derivations):.0f} ms), encrypted", figures, 150)
    if not args.open_only:
        open_notebook_dialog(d, plain)
        d.key("Return")
        outline_shown(d)
        expanded_outline(d, screen, box, plain)
        close_notebook(d)
    d.exit_program()
    d.wait_for_exit()
    protected_start(d, screen, box, encrypted)


def password_entered(d, screen, box):
    """The password typed into the prompt, then Enter to the painted outline: that figure less
    the key derivation as the program timed it, the derivation, and the changes."""
    prompt = d.window("Notebook Password", timeout=60)
    field = d.find("password text", "Enter Password:", within=prompt)
    wait_until(lambda: field.focused, "the focus in the password field")
    d.type(PASSWORD)
    time.sleep(0.5)
    figure, changes = time_to_rest(screen, box, lambda: screen.press(XK_RETURN))
    outline_shown(d)
    derivation = last_derivation(d)
    return figure - derivation, derivation, changes


def protected_start(d, screen, box, encrypted):
    """Starts of the program with the encrypted copy, given it on the command line and then
    reopening it as the last run left it open: Enter in the password prompt to the painted
    outline, less the derivation. The window comes back where the first run left it."""
    for road, arguments in (("given", [encrypted]), ("reopened", [])):
        if not arguments:
            # The run before leaves the notebook open, for the next start to reopen.
            d.start_kestrin(encrypted)
            password_entered(d, screen, box)
            d.exit_program()
            d.wait_for_exit()
        figures = []
        derivations = []
        for _ in range(ROUNDS):
            d.start_kestrin(*arguments)
            figure, derivation, changes = password_entered(d, screen, box)
            d.screenshot(f"encrypted-{road}")
            figures.append(figure)
            derivations.append(derivation)
            print(f"  {road}: changes at {', '.join(f'{c:.0f}' for c in changes)} ms, key "
                  f"derived in {derivation} ms", flush=True)
            if arguments:
                close_notebook(d)
            d.exit_program()
            d.wait_for_exit()
        report(f"Enter in the password prompt of a start ({road}) to the painted outline less "
               f"its key derivation (median {statistics.median(derivations):.0f} ms), encrypted",
               figures, 150)


def key_to_rest(screen, box, keysym, label, goal=None, modifier=None, rest=REST_SECONDS):
    figure, changes = time_to_rest(screen, box, lambda: screen.press(keysym, modifier), rest)
    shown = ", ".join(f"{c:.0f}" for c in changes)
    print(f"{label}: {figure:.0f} ms{f' (goal < {goal} ms)' if goal else ''}; changes at {shown} ms",
          flush=True)
    return figure


def note_count(notebook):
    return notebook.query("SELECT COUNT(*) FROM note n JOIN section s ON s.id = n.section_id "
                          "WHERE s.origin = 1")[0][0]


def counted(d, number):
    return f"{number} notes" in [label.name.strip()
                                 for label in d.find_all("label", within=d.main_window())]


def new_note(d, screen, box, notebook, title, label):
    """Enter in the outline (a new note) to the painted row with its title editor open, then the
    title typed and stored."""
    figure = key_to_rest(screen, box, XK_RETURN, label, 100, rest=CARET_REST_SECONDS)
    d.type(title)
    d.key("Return")
    wait_until(lambda: title in notebook.titles(), f"{title!r} stored", timeout=60)
    d.back_to_outline()
    time.sleep(REST_SECONDS)
    return figure


def expanded_outline(d, screen, box, path):
    """Walking 100,000 accessible rows takes minutes, so the expanded outline is watched on the
    screen and the titles are checked in the file. View > Expand All and End, Enter (a new note) at the end, Undo of the note, and End and
    Enter again after it."""
    notebook = Notebook(path)
    notes = note_count(notebook)
    # The whole outline: a row added at the end shows at its bottom, and the rows above it may
    # look alike.
    box = d.notes().extents()
    d.click(d.note_row("Note 1"))
    bar = d.find("menu bar", within=d.main_window())
    view = d.find("menu item", "View", within=bar)
    d.click(view)
    x, y = d._menu_entry("Expand All", 30, within=view).center()
    d.xdotool("mousemove", "--sync", x, y)
    expand, _ = time_to_rest(screen, box,
                             lambda: (time.monotonic(), d.xdotool("click", "1"))[0])
    print(f"View > Expand All to the painted outline: {expand:.0f} ms", flush=True)
    d.screenshot("expanded")
    end = key_to_rest(screen, box, XK_END, "End to the painted last row")
    print(f"Expand All + End: {expand + end:.0f} ms (goal < 1000 ms)", flush=True)
    d.screenshot("expanded-end")
    figures = [new_note(d, screen, box, notebook, f"Added {round}",
                        f"  Enter (new note) at the end, round {round}")
               for round in range(ROUNDS)]
    report("Enter (new note) in the fully expanded outline to the painted row", figures, 100)

    # Undo of the last title, then of its note: the row goes and the count follows.
    d.key("ctrl+z")
    wait_until(lambda: f"Added {ROUNDS - 1}" not in notebook.titles(), "the title undone",
               timeout=60)
    time.sleep(REST_SECONDS)
    key_to_rest(screen, box, XK_Z, "Undo of the inserted note to the painted outline",
                modifier=XK_CONTROL_L)
    start = time.monotonic()
    wait_until(lambda: counted(d, notes + ROUNDS - 1), "the count of the notes left", timeout=60)
    print(f"  the count right {1000 * (time.monotonic() - start):.0f} ms after the outline rested",
          flush=True)
    d.screenshot("undone")
    key_to_rest(screen, box, XK_HOME, "Home after the Undo")
    end = key_to_rest(screen, box, XK_END, "End after the Undo", 1000)
    figures = [new_note(d, screen, box, notebook, f"After undo {round}",
                        f"  Enter (new note) after the Undo, round {round}")
               for round in range(ROUNDS)]
    report("Enter (new note) after the Undo to the painted row", figures, 100)

    # Enter as soon as the file has taken an Undo back, while the window finishes the step.
    d.key("ctrl+z")
    wait_until(lambda: f"After undo {ROUNDS - 1}" not in notebook.titles(), "the title undone",
               timeout=60)
    time.sleep(REST_SECONDS)
    d.key("ctrl+z")
    wait_until(lambda: note_count(notebook) == notes + 2 * ROUNDS - 2, "the note undone",
               timeout=60, poll=0.01)
    new_note(d, screen, box, notebook, "Right after", "Enter (new note) right after an Undo")


def arguments(parser):
    parser.add_argument("--expanded-only", action="store_true",
                        help="only the figures of the expanded outline")
    parser.add_argument("--open-only", action="store_true",
                        help="only the figures of the openings, plain and encrypted")
    parser.add_argument("--start-only", action="store_true",
                        help="only the figures of a start with the encrypted copy")


run(bench, arguments)
