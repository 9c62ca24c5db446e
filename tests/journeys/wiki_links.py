#!/usr/bin/python3
"""A wiki's HTML export imported as a folder: a page with sub-pages is a page beside a folder of
its name, merged into one note. Ctrl+click on a link from one merged page to another opens the
linked note, and no stored link names the folder the pages came from."""

import os
import time

from journey import check, run, wait_until

PAGES = {
    "Home.html": '<html><head><title>Home</title></head><body><h1>Home</h1>'
                 '<p>See the <a href="./Garden.html">garden pages</a>.</p></body></html>',
    "Garden.html": '<html><head><title>Garden</title></head><body>'
                   '<h1><a name="Garden"></a>Garden</h1>'
                   '<p>Beds by the wall. Read about <a href="./Garden/Roses.html">the roses</a>.</p>'
                   '</body></html>',
    "Garden/Roses.html": '<html><head><title>Roses</title></head><body>'
                         '<h1><a name="Garden:Roses"></a>Roses</h1>'
                         '<p>Prune in March. Back to <a href="../Garden.html">the garden</a>.</p>'
                         '<p>The <a href="./Roses/Climbing.html">climbing ones</a>.</p>'
                         '</body></html>',
    "Garden/Roses/Climbing.html": '<html><head><title>Climbing</title></head><body>'
                                  '<p>Tie them to the trellis.</p></body></html>',
}


# A note opens in a few seconds at most, also on a busy machine.
LOAD_SECONDS = 10


def ctrl_click(d, target):
    d.xdotool("keydown", "ctrl")
    try:
        d.click(target)
    finally:
        d.xdotool("keyup", "ctrl")


def journey(d, args):
    folder = os.path.join(d.home, "zim")
    for name, text in PAGES.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    notebook = d.start_with_notebook()

    d.import_folder(folder)
    d.click(d.note_row("zim", timeout=60))
    d.key("Right")
    d.click(d.note_row("Garden"))
    wait_until(lambda: "Beds by the wall." in d.editor_text(), "the Garden page in the editor")
    d.screenshot("garden")

    # Garden and Roses are each a page merged with its folder.
    ctrl_click(d, d.find("link", "the roses", within=d.editor()))
    wait_until(lambda: d.note_row("Roses").has_state("selected"), "the Roses note selected")
    # The editor leaves the note it showed before it takes the next, without holding up the link
    # that came from the editor's own page.
    started = time.monotonic()
    wait_until(lambda: "Prune in March." in d.editor_text(), "the Roses page in the editor",
               timeout=60)
    check(time.monotonic() - started <= LOAD_SECONDS,
          f"the editor showed the linked note only after {time.monotonic() - started:.0f} s")
    d.screenshot("roses")
    ctrl_click(d, d.find("link", "the garden", within=d.editor()))
    wait_until(lambda: d.note_row("Garden").has_state("selected"), "back on the Garden note")

    for title in ("Home", "Garden", "Roses", "Climbing"):
        content = notebook.content_of(title)
        check(content, f"no note {title!r} holds a page")
        check(folder not in content, f"a link of {title!r} names the source folder: {content!r}")
    check("kestrinapp:" in (notebook.content_of("Home") or ""),
          "the home page's link to the garden is no note link")
    d.exit_program()


run(journey)
