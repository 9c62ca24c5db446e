#!/usr/bin/python3
"""Ctrl+V of RTF whose font the desktop lacks, filed under \\fswiss in its font table: the note
stores the font with sans-serif after it, and the page draws the words as it draws them in the
desktop's sans face, not in its serif one."""

import subprocess

from journey import check, clipboard, run, wait_until

WORDS = "Quick brown foxes jump over lazy dogs"
RTF = (r"{\rtf1\ansi{\fonttbl{\f0\fswiss Nosuch Grotesk;}{\f1\froman DejaVu Serif;}"
       r"{\f2\fswiss DejaVu Sans;}}"
       r"\pard\f0\fs40 " + WORDS + r"\par\pard\f1\fs40 " + WORDS + r"\par"
       r"\pard\f2\fs40 " + WORDS + r"\par\pard\f0 end\par}")


def ink_width(path, box):
    """How wide the light ink of a box of the screenshot runs (the page is dark or light)."""
    x, y, w, h = box
    data = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace",
                           "Gray", "-depth", "8", "pgm:-"], capture_output=True, check=True,
                          timeout=60).stdout
    header, rest = data.split(maxsplit=4)[:4], data.split(maxsplit=4)[4]
    width, height = int(header[1]), int(header[2])
    ground = max(set(rest), key=rest.count)
    columns = [c for c in range(width)
               if any(abs(rest[r * width + c] - ground) > 60 for r in range(height))]
    return columns[-1] - columns[0] + 1 if columns else 0


def word_boxes(d):
    """The screen boxes of the three lines, in the note's order."""
    boxes = []

    def walk(acc, depth):
        if acc.name == WORDS and acc.extents()[2] > 0:
            boxes.append(acc.extents())
        if depth < 14:
            for child in acc.children():
                walk(child, depth + 1)

    walk(d.editor(), 0)
    return boxes if len(boxes) == 3 else None


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    with clipboard(d, "text/rtf", RTF):
        d.key("ctrl+v")
        wait_until(lambda: "end" in d.editor_text(), "the RTF on the screen", timeout=15)
    wait_until(lambda: "end" in (notebook.text_of("Note") or ""), "the paste stored",
               timeout=15)
    boxes = wait_until(lambda: word_boxes(d), "the three pasted lines on the page")
    path = d.screenshot("pasted")
    # The same words in three faces: the missing one, the desktop's serif and its sans.
    missing, serif, sans = (ink_width(path, box) for box in boxes)
    print(f"ink widths: missing face {missing}, serif {serif}, sans {sans}")
    check(abs(serif - sans) > 4, f"the two faces tell apart: {serif} and {sans} px")
    check(abs(missing - sans) <= 1,
          f"the missing sans face draws as the sans one ({sans} px wide), not the serif "
          f"({serif} px): {missing} px")

    content = notebook.content_of("Note")
    check("font-family: 'Nosuch Grotesk', sans-serif;" in content,
          f"the stored style ends the font with its generic family: {content!r}")
    d.exit_program()


run(journey)
