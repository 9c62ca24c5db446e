#!/usr/bin/python3
"""A note in a face the desktop lacks (Arial, the notebook's default here) draws in the desktop's
sans-serif face, as the format bar's name says, not in the engine's serif default: the same line
in Arial and in the desktop's sans face ("DejaVu Sans") takes the same width on the screen, and a
serif line does not. The format bar still shows the note's own "Arial"."""

import subprocess

from journey import _texts, check, run, wait_until

TEXT = "Hamburgefonstiv quick WAVE"
FACES = ["DejaVu Sans", "DejaVu Serif"]


def ink_width(d, shot, paragraph):
    """The width of what the paragraph's place on the screenshot shows, blank border trimmed."""
    x, y, w, h = paragraph.extents()
    out = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-trim",
                          "-format", "%w", "info:"], env=d.env, capture_output=True, text=True,
                         timeout=30, check=True).stdout
    return int(out.strip() or 0)


def font_box(d):
    """The format bar's font name field."""
    return d.find("text", "Font", within=d.find("combo box", "Font", within=d.main_window()))


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    for i in range(len(FACES) + 1):
        if i:
            d.key("Return")
        d.type(TEXT)
    wait_until(lambda: d.editor_text().count(TEXT) == len(FACES) + 1, "the three lines typed")
    wait_until(lambda: (notebook.text_of("Note") or "").count(TEXT) == 3, "the lines stored")

    box = font_box(d)
    check(box.text() == "Arial", f"the format bar names Arial: {box.text()!r}")
    for line, face in enumerate(FACES, start=1):
        d.click(d.editor())
        d.key("ctrl+Home")
        for _ in range(line):
            d.key("Down")
        d.key("Home")
        d.key("shift+End")
        d.key("ctrl+d")
        font = d.window("Font", timeout=10)
        field = d.find("text", "Font:", within=font)
        d.click(field)
        d.key("ctrl+a")
        d.type(face)
        d.click(d.find("push button", "OK", within=font))
        d.window_closed("Font")
        wait_until(lambda: face in (notebook.content_of("Note") or ""), f"{face} stored", timeout=10)

    d.click(d.editor())
    d.key("ctrl+Home")
    wait_until(lambda: font_box(d).text() == "Arial", "the format bar names Arial again")
    shot = d.screenshot("arial-sans")
    paragraphs = [p for p in d.find_all("paragraph", within=d.editor())
                  if "".join(_texts(p)) == TEXT]
    check(len(paragraphs) == 3, f"three paragraphs of the line: {len(paragraphs)}")
    arial, sans, serif = (ink_width(d, shot, p) for p in paragraphs)
    check(sans != serif, f"the sans and serif lines differ ({sans} and {serif} pixels)")
    check(abs(arial - sans) <= 1,
          f"the Arial line draws as the desktop's sans face: {arial} pixels wide, sans {sans}, "
          f"serif {serif}")
    d.exit_program()


run(journey)
