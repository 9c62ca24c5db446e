#!/usr/bin/python3
"""A page copied from a browser in light mode, pasted (Ctrl+V of text/html), reads after View >
Dark Mode > Dark: each of its lines shows light text on the dark page, no dark text on dark and
no white slab; its highlighted word keeps dark text on the highlight, and its dark blue words
their colour."""

import subprocess
import time

from journey import check, clipboard, run, wait_until

# As a browser puts a selection on the clipboard: every element with its computed colours.
PAGE = ("color: rgb(33, 37, 41); font-family: system-ui, -apple-system, &quot;Segoe UI&quot;, "
        "Roboto, sans-serif; background-color: rgb(255, 255, 255);")
HTML = (f"<meta charset='utf-8'><h2 style=\"margin-top: 0px; font-size: 2rem; {PAGE}\">"
        f"Harvest guide</h2><p style=\"font-size: 16px; {PAGE}\">Pick the ripe ones first.</p>"
        f"<ul style=\"{PAGE}\"><li style=\"{PAGE}\">Apples from the old tree</li>"
        f"<li style=\"{PAGE}\">Pears by the wall</li></ul>"
        f"<p style=\"{PAGE}\"><span style=\"background-color: rgb(255, 255, 0);\">marked</span> "
        f"and <span style=\"color: rgb(0, 0, 139);\">dark blue</span> words</p>")
MARKED = "marked"
PLAIN_LINES = ("Harvest guide", "Pick the ripe ones first.", "Apples from the old tree",
               "Pears by the wall")


def luminance(pixel):
    r, g, b = pixel
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255


def pixels(path, box):
    """The pixels of a box of a screenshot, as (r, g, b) tuples."""
    x, y, w, h = box
    data = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth",
                           "8", "ppm:-"], capture_output=True, check=True, timeout=60).stdout
    header, rest = data.split(maxsplit=4)[:4], data.split(maxsplit=4)[4]
    count = int(header[1]) * int(header[2])
    return [tuple(rest[i * 3:i * 3 + 3]) for i in range(count)]


def ground_and_ink(path, box):
    """The ground's luminance (the box's commonest pixel), the brightest and the darkest
    pixel's."""
    shown = pixels(path, box)
    counts = {}
    for p in shown:
        counts[p] = counts.get(p, 0) + 1
    ground = max(counts, key=counts.get)
    lights = [luminance(p) for p in shown]
    return luminance(ground), max(lights), min(lights)


def line_boxes(d):
    """The screen box of each plain line's text, from the page's accessible tree."""
    boxes = {}

    def walk(acc, depth):
        if acc.name in PLAIN_LINES + (MARKED,) and acc.extents()[2] > 0:
            boxes.setdefault(acc.name, acc.extents())
        if depth < 14:
            for child in acc.children():
                walk(child, depth + 1)

    walk(d.editor(), 0)
    return boxes


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    with clipboard(d, "text/html", HTML):
        d.key("ctrl+v")
        wait_until(lambda: "dark blue" in d.editor_text(), "the page on the screen", timeout=15)
    wait_until(lambda: "dark blue" in (notebook.text_of("Note") or ""), "the paste stored",
               timeout=20)
    d.menu("View", "Dark Mode", "Dark")
    # The theme reaches the page on the next turns of the event loop.
    time.sleep(2)
    boxes = wait_until(lambda: (lambda b: b if len(b) == len(PLAIN_LINES) + 1 else None)(
        line_boxes(d)), "every pasted line on the page")
    path = d.screenshot("dark")
    shown = {line: ground_and_ink(path, box) for line, box in boxes.items()}
    for line, (ground, brightest, darkest) in shown.items():
        print(f"{line!r}: ground {ground:.2f}, brightest {brightest:.2f}, darkest {darkest:.2f}")
    for line in PLAIN_LINES:
        ground, brightest, _ = shown[line]
        check(ground < 0.35, f"{line!r} stands on the dark page, not a light slab ({ground:.2f})")
        check(brightest - ground > 0.4,
              f"{line!r} reads light on its ground ({brightest:.2f} on {ground:.2f})")
    ground, _, darkest = shown[MARKED]
    check(ground - darkest > 0.4, f"the highlight's text reads dark on it ({darkest:.2f} on "
          f"{ground:.2f})")

    content = notebook.content_of("Note")
    for kept in ("background-color: rgb(255, 255, 0); color: rgb(33, 37, 41);",
                 "color: rgb(0, 0, 139);"):
        check(kept in content, f"the paste keeps {kept!r}: {content!r}")
    check("rgb(255, 255, 255)" not in content and content.count("rgb(33, 37, 41)") == 1,
          f"the page's text and paper colours stand only on the highlight: {content!r}")
    d.exit_program()


run(journey)
