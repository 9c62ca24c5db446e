#!/usr/bin/python3
"""The program's commands own their keys in the note editor: Ctrl+V pastes a picture as a
notebook resource that shows, Ctrl+K opens the Link dialog, Ctrl+F Find, Ctrl+Shift+Z makes
bullets."""

import os
import subprocess

from journey import check, run, wait_until


def copy_picture(d):
    """Another program copies a picture: ImageMagick makes it, xclip holds the clipboard."""
    path = os.path.join(d.home, "pier.png")
    subprocess.run(["convert", "-size", "40x30", "xc:red", path], check=True, timeout=30)
    holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png", "-i", path],
                              env=d.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
    d.processes.append(holder)


def dialog_by_key(d, keys, title):
    d.click(d.editor())
    d.key(keys)
    dialog = d.window(title, timeout=10)
    d.key("Escape")
    d.window_closed(title)
    return dialog


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type("Pier ")
    copy_picture(d)
    d.key("ctrl+v")
    wait_until(lambda: any(r[2].lower() == "png" for r in notebook.resources()),
               "the pasted picture as a notebook resource", timeout=15)
    picture = wait_until(lambda: d.find_all("image", within=d.editor()), "the picture in the note")[0]
    x, y, w, h = picture.extents()
    check(w >= 40 and h >= 30, f"the picture shows at its size, not broken ({w}x{h})")
    d.screenshot("pasted")
    content = wait_until(lambda: (notebook.content_of("Note") or "") if "<img" in (
        notebook.content_of("Note") or "") else None, "the picture in the stored note", timeout=10)
    check("data:" not in content, f"the note names the picture, not its bytes: {content[:200]!r}")

    dialog_by_key(d, "ctrl+k", "Link")
    dialog_by_key(d, "ctrl+f", "Find")

    d.click(d.editor())
    d.key("ctrl+End")
    d.key("Return")
    d.type("first point")
    d.key("ctrl+shift+z")
    wait_until(lambda: "<ul>" in (notebook.content_of("Note") or ""), "a bulleted list stored",
               timeout=10)
    d.exit_program()


run(journey)
