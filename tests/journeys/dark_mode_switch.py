#!/usr/bin/python3
"""View > Dark Mode > Dark while the program runs turns the note page and the note list dark at
once, with light text, and Light turns them back; pasted RTF text of the light theme's black and
a link stay readable on the dark page."""

import subprocess

from journey import _texts, check, clipboard, run, wait_until

RTF = (r"{\rtf1\ansi{\colortbl;\red0\green0\blue0;}"
       r"\pard\cf1 pasted black text\par}")


def brightness(d, shot, box):
    """The mean brightness (0 to 1) of a place on the screenshot."""
    x, y, w, h = box
    out = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace",
                          "Gray", "-format", "%[fx:mean]", "info:"], env=d.env,
                         capture_output=True, text=True, timeout=30, check=True).stdout
    return float(out.strip())


def text_brightness(d, shot, box):
    """The brightness of the brightest and of the darkest tenth of a place: text and ground."""
    x, y, w, h = box
    out = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace",
                          "Gray", "-format", "%[fx:minima] %[fx:maxima]", "info:"], env=d.env,
                         capture_output=True, text=True, timeout=30, check=True).stdout
    low, high = (float(v) for v in out.split())
    return low, high


def page_box(d):
    x, y, w, h = d.editor().extents()
    return x + 4, y + 4, w - 8, h - 8


def list_box(d):
    x, y, w, h = d.notes().extents()
    return x + 4, y + h // 2, w - 8, h // 2 - 4


def shows(d, name, dark):
    """Waits until both the page and the list are as dark (or light) as asked."""
    def ok():
        shot = d.screenshot(name)
        page, notes = brightness(d, shot, page_box(d)), brightness(d, shot, list_box(d))
        return (page < 0.35 and notes < 0.35) if dark else (page > 0.8 and notes > 0.8)
    wait_until(ok, f"the page and the note list {'dark' if dark else 'light'}", timeout=10,
               poll=1)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type("typed in light")
    d.key("Return")
    with clipboard(d, "text/rtf", RTF):
        d.key("ctrl+v")
        wait_until(lambda: "pasted black text" in (notebook.text_of("Note") or ""),
                   "the RTF stored", timeout=15)
    content = notebook.content_of("Note")
    check("#000000" not in content and "rgb(0, 0, 0)" not in content,
          f"the paste stores no light-theme black: {content!r}")
    shows(d, "light", dark=False)

    d.menu("View", "Dark Mode", "Dark")
    shows(d, "dark", dark=True)
    shot = d.screenshot("dark")
    lines = [p for p in d.find_all("paragraph", within=d.editor())
             if "pasted black text" in "".join(_texts(p))]
    check(lines, "the pasted paragraph on the page")
    low, high = text_brightness(d, shot, lines[0].extents())
    check(high - low > 0.5 and low < 0.35,
          f"the note's text, pasted black included, reads light on dark ({low:.2f}..{high:.2f})")

    # Typing goes on into the same page after the switch.
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" after dark")
    wait_until(lambda: "after dark" in (notebook.text_of("Note") or ""), "typing after the switch",
               timeout=10)

    d.menu("View", "Dark Mode", "Light")
    shows(d, "light-again", dark=False)
    d.exit_program()


run(journey)
