#!/usr/bin/python3
"""Benchmark of the real program on notebooks of 10,000 and 100,000 notes (twenty sections, a
paragraph of text each): a click on another note's row in the outline to the window at rest with
that note's text painted, the same click made from the shown note's text, Ctrl+N in the outline to
the window at rest with the new row and its title editor, and (at the largest size, in the fully
expanded outline) Enter right after an Undo has taken a note back to the painted new row. A probe
grabs the main window every few milliseconds; a figure is the time from the X event to the last
change before the window rests. Goals: median <= 100 ms and max <= 150 ms for the switch and the
new note, <= 100 ms for Enter after an Undo. Not a test: it prints figures, with the machine's
load, which they depend on.

    /usr/bin/python3 tests/journeys/switch_bench.py --program build/app/kestrin --output /tmp/sb
        [--sizes 10000,100000] [--tries 20] [--undo-tries 5] [--parts switch,text,new,undo]

With --parts undo only Enter after an Undo is measured (--sizes 100000 --parts undo --undo-tries 4).
"""

import os
import statistics
import subprocess
import time

from journey import Accessible, Notebook, check, run, wait_until
from screen_probe import Screen, XK_CONTROL_L, XK_N, XK_RETURN, time_to_rest

NOTEBOOK_MAKER = os.path.join("info", "search", "goto_search_bench")
# A caret blinks about twice a second (the page's and the title editor's): the window rests once
# no change came for this long, the blinks aside.
REST_SECONDS = 0.4
# Between two tries: the work the last one left (its save, the list's count) is done.
SETTLE_SECONDS = 1.0
SWITCH_GOAL_MS = (100, 150)
UNDO_GOAL_MS = 100


def load():
    return "load average " + " ".join(f"{n:.2f}" for n in os.getloadavg())


def make_notebook(d, notes):
    path = os.path.join(d.home, "Documents", f"Notes {notes}.knb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    maker = os.path.join(os.path.dirname(d.program), NOTEBOOK_MAKER)
    made = subprocess.run([maker, str(notes), f"--notebook={path}"], capture_output=True,
                          timeout=900, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    check(made.returncode == 0 and os.path.exists(path),
          f"the notebook of {notes} notes made: {made.stderr[-300:]!r}")
    return path


def report(label, figures, goal):
    shown = ", ".join(f"{f:.0f}" for f in figures)
    print(f"{label}: median {statistics.median(figures):.0f} ms, max {max(figures):.0f} ms over "
          f"{len(figures)} tries (goal {goal}); {load()}\n  tries: {shown} ms", flush=True)


def window_box(d):
    x, y, width, height = d.main_window().extents()
    return x, y, width, height


def visible_rows(d, count):
    """The titles and screen places of the first rows the outline shows: read row by row from
    its top, and no further than the rows on the screen (a walk over every cell of 100,000
    notes takes minutes)."""
    table = d.notes().obj.queryTable()
    rows = []
    for row in range(table.nRows):
        shown = False
        for column in range(table.nColumns):
            found = table.getAccessibleAt(row, column)
            cell = Accessible(found) if found is not None else None
            if cell is None or not cell.showing:
                continue
            x, y, w, h = cell.extents()
            if w > 0 and h > 0 and cell.name.strip():
                rows.append((cell.name, cell.center()))
                shown = True
                break
        if len(rows) == count or (rows and not shown):
            break
    return rows


def row_on_screen(d, title):
    """The screen place of a row the outline shows near its top: found among the rows on the
    screen, since a search of every cell of the expanded outline takes minutes."""
    return wait_until(lambda: next((place for name, place in visible_rows(d, 60) if name == title),
                                   None), f"the row {title!r} shown")


def switches(d, screen, box, tries, label):
    rows = visible_rows(d, 12)
    check(len(rows) >= 3, f"the outline shows rows to click: {rows!r}")
    figures = []
    for attempt in range(tries + 1):
        title, (x, y) = rows[(attempt + 1) % len(rows)]
        screen.move(x, y)
        time.sleep(SETTLE_SECONDS)
        figure, changes = time_to_rest(screen, box, screen.click, REST_SECONDS)
        # The first click puts the focus where the later ones find it: not counted.
        if attempt > 0:
            figures.append(figure)
            print(f"  switch to {title!r}: {figure:.0f} ms; changes at "
                  f"{', '.join(f'{c:.0f}' for c in changes)} ms", flush=True)
        wait_until(lambda: d.main_window().name.startswith(title), f"{title!r} shown")
    d.screenshot(f"switched-{label}")
    report(f"switch note at {label}, click to the painted note", figures,
           f"median <= {SWITCH_GOAL_MS[0]} ms, max <= {SWITCH_GOAL_MS[1]} ms")


def switches_from_text(d, screen, box, tries, label):
    """A click into the shown note's text, then, once the window rests, a click on another
    row: the switch a person makes while writing, which waits for the page's last text."""
    rows = visible_rows(d, 12)
    check(len(rows) >= 3, f"the outline shows rows to click: {rows!r}")
    ex, ey, ew, eh = d.editor().extents()
    text_at = (ex + ew // 2, ey + min(eh // 2, 40))
    figures = []
    for attempt in range(tries + 1):
        title, (x, y) = rows[(attempt + 1) % len(rows)]
        screen.move(*text_at)
        screen.click()
        time.sleep(SETTLE_SECONDS)
        screen.move(x, y)
        figure, changes = time_to_rest(screen, box, screen.click, REST_SECONDS)
        if attempt > 0:
            figures.append(figure)
            print(f"  switch from the text to {title!r}: {figure:.0f} ms; changes at "
                  f"{', '.join(f'{c:.0f}' for c in changes)} ms", flush=True)
        wait_until(lambda: d.main_window().name.startswith(title), f"{title!r} shown")
    d.screenshot(f"switched-from-text-{label}")
    report(f"switch note at {label} from the note's text, click to the painted note", figures,
           f"median <= {SWITCH_GOAL_MS[0]} ms, max <= {SWITCH_GOAL_MS[1]} ms")


def new_notes(d, screen, box, notebook, tries, label):
    rows = visible_rows(d, 3)
    figures = []
    for attempt in range(tries):
        title = f"Made {label} {attempt}"
        _, (x, y) = rows[0]
        screen.move(x, y)
        time.sleep(0.1)
        screen.click()
        time.sleep(SETTLE_SECONDS)
        before = notebook.titles()
        count = note_count(notebook)
        pressed = []

        def press():
            pressed.append(screen.press(XK_N, XK_CONTROL_L))
            return pressed[-1]

        # A window still while the note is written is busy, not at rest: the figure waits for
        # the note in the file and the screen after it.
        figure, changes = time_to_rest(screen, box, press, REST_SECONDS,
                                       done=lambda: note_count(notebook) > count)
        figures.append(figure)
        # The press on the clock of the program's step log, to line the two up.
        print(f"  Ctrl+N at {1000 * pressed[0]:.1f}: {figure:.0f} ms; changes at "
              f"{', '.join(f'{c:.0f}' for c in changes)} ms", flush=True)
        d.type(title)
        d.key("Return")
        made = notebook.new_title(before, title, timeout=60)
        check(made == [title], f"the new note is titled {made!r}")
    d.screenshot(f"new-note-{label}")
    report(f"new note at {label}, Ctrl+N to the painted row and title editor", figures,
           f"median <= {SWITCH_GOAL_MS[0]} ms, max <= {SWITCH_GOAL_MS[1]} ms")


def note_count(notebook):
    return notebook.query("SELECT COUNT(*) FROM note n JOIN section s ON s.id = n.section_id "
                          "WHERE s.origin = 1")[0][0]


def enter_after_undo(d, screen, notebook, tries, label):
    """In the fully expanded outline: a note made and titled, both undone, and Enter the moment
    the file has the note back out, while the window finishes the Undo."""
    box = d.notes().extents()
    d.menu("View", "Expand All")
    time.sleep(3)
    figures = []
    for attempt in range(tries):
        title = f"Undone {attempt}"
        d.click(visible_rows(d, 1)[0][1])
        d.key("Return")
        d.type(title)
        d.key("Return")
        wait_until(lambda: title in notebook.titles(), f"{title!r} stored", timeout=60)
        # The keys back in the outline, where Undo takes back the notebook's steps.
        d.click(row_on_screen(d, title))
        time.sleep(SETTLE_SECONDS)
        count = note_count(notebook)
        d.key("ctrl+z")
        wait_until(lambda: title not in notebook.titles(), "the title undone", timeout=60)
        time.sleep(SETTLE_SECONDS)
        d.xdotool("key", "ctrl+z")
        wait_until(lambda: note_count(notebook) == count - 1, "the note undone", timeout=60,
                   poll=0.005)
        pressed = []

        def press():
            pressed.append(screen.press(XK_RETURN))
            return pressed[-1]

        figure, changes = time_to_rest(screen, box, press, REST_SECONDS)
        figures.append(figure)
        # The press on the clock of the program's step log, to line the two up.
        print(f"  Enter right after the Undo at {1000 * pressed[0]:.1f}: {figure:.0f} ms; changes "
              f"at {', '.join(f'{c:.0f}' for c in changes)} ms", flush=True)
        d.type(f"After {title}")
        d.key("Return")
        wait_until(lambda: f"After {title}" in notebook.titles(), "the new title stored",
                   timeout=60)
    d.screenshot(f"after-undo-{label}")
    report(f"Enter right after an Undo at {label}, expanded outline, to the painted row",
           figures, f"<= {UNDO_GOAL_MS} ms")


def bench(d, args):
    sizes = [int(size) for size in args.sizes.split(",")]
    print(f"start: {load()}", flush=True)
    # The program's log categories, where the caller names them (the page's console: "js").
    if "QT_LOGGING_RULES" in os.environ:
        d.env["QT_LOGGING_RULES"] = os.environ["QT_LOGGING_RULES"]
    for size in sizes:
        label = f"{size:,} notes"
        path = make_notebook(d, size)
        notebook = Notebook(path)
        d.write_settings({"ShowWelcome": False, "FirstRun8": False,
                          "EmptyWorkspaceOnStart": True})
        d.start_kestrin(path)
        wait_until(lambda: d.main_window().name != "Kestrin", f"the notebook of {label} open",
                   timeout=180)
        d.editor(timeout=120)
        time.sleep(3)
        screen = Screen(d.env["DISPLAY"])
        box = window_box(d)
        parts = args.parts.split(",")
        if "switch" in parts:
            switches(d, screen, box, args.tries, label)
        if "text" in parts:
            switches_from_text(d, screen, box, args.tries, label)
        if "new" in parts:
            new_notes(d, screen, box, notebook, args.tries, label)
        if "undo" in parts and size == max(sizes) and args.undo_tries > 0:
            enter_after_undo(d, screen, notebook, args.undo_tries, label)
        d.exit_program()
    print(f"end: {load()}", flush=True)


def arguments(parser):
    parser.add_argument("--sizes", default="10000,100000",
                        help="the notebooks' numbers of notes, comma-separated")
    parser.add_argument("--tries", type=int, default=20)
    parser.add_argument("--undo-tries", type=int, default=5)
    parser.add_argument("--parts", default="switch,text,new,undo",
                        help="the parts to run, comma-separated, of switch, text, new and undo")


run(bench, arguments)
