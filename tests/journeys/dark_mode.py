#!/usr/bin/python3
"""View > Dark Mode > Dark paints every surface dark: the outline and its empty area, the
perspectives, the panes beside, the note page; a screenshot shows no light area larger than a
button, and none again after a restart, which starts dark."""

import subprocess
import time

from journey import check, run

TITLE = "Section 1 - Kestrin"
CELL = 16
# A cell counts as light when nearly all its pixels are.
LIGHT = 215
# The largest light area allowed: about a push button's.
BUTTON_AREA = 120 * 32


def light_cells(d, path):
    """The screen's cells (CELL pixels square) that are light, as a set of (column, row)."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                          check=True, timeout=60).stdout
    # P6 header: magic, width, height, maximum.
    fields, rest = data.split(maxsplit=4)[:4], data.split(maxsplit=4)[4]
    width, height = int(fields[1]), int(fields[2])
    counts = {}
    row_bytes = width * 3
    for y in range(height):
        line = rest[y * row_bytes:(y + 1) * row_bytes]
        cy = y // CELL
        for x in range(0, width, 2):
            i = x * 3
            if line[i] >= LIGHT and line[i + 1] >= LIGHT and line[i + 2] >= LIGHT:
                key = (x // CELL, cy)
                counts[key] = counts.get(key, 0) + 1
    full = CELL * CELL // 2
    return {key for key, count in counts.items() if count >= full * 0.95}


def light_areas(cells, inside):
    """The light areas, each a list of cells, within the window's box."""
    x0, y0, w, h = inside
    cells = {c for c in cells if x0 <= c[0] * CELL and (c[0] + 1) * CELL <= x0 + w
             and y0 <= c[1] * CELL and (c[1] + 1) * CELL <= y0 + h}
    areas = []
    while cells:
        todo = [cells.pop()]
        area = []
        while todo:
            cx, cy = todo.pop()
            area.append((cx, cy))
            for n in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                if n in cells:
                    cells.remove(n)
                    todo.append(n)
        areas.append(area)
    return areas


def box_of(area):
    xs = [c[0] for c in area]
    ys = [c[1] for c in area]
    return (min(xs) * CELL, min(ys) * CELL, (max(xs) - min(xs) + 1) * CELL,
            (max(ys) - min(ys) + 1) * CELL)


def overlaps(box, other):
    x, y, w, h = box
    ox, oy, ow, oh = other
    return x < ox + ow and ox < x + w and y < oy + oh and oy < y + h


def check_dark(d, label):
    main = d.main_window()
    page = d.editor().extents()
    path = d.screenshot("dark-" + label)
    areas = [box_of(a) for a in light_areas(light_cells(d, path), main.extents())
             if len(a) * CELL * CELL > BUTTON_AREA]
    on_page = [a for a in areas if overlaps(a, page)]
    check(not areas, f"light areas ({label}) at {areas}, {len(on_page)} of them on the note page")


def journey(d, args):
    d.start_with_notebook()
    d.open_note()
    d.editor()
    d.menu("View", "Dark Mode", "Dark")
    d.key("ctrl+shift+f")
    d.find("frame", "Global Search", within=d.main_window())
    # The theme's colours reach every control on the next turns of the event loop.
    time.sleep(1)
    check_dark(d, "switched")
    d.exit_program()

    d.start_kestrin()
    d.window(TITLE, timeout=60, contains=True)
    d.editor()
    d.note_row("Note")
    time.sleep(1)
    check_dark(d, "after-restart")
    d.exit_program()


run(journey)
