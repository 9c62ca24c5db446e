#!/usr/bin/python3
"""Ctrl+V of RTF another program offers keeps the looks it set (bold, italic, underline, strike
through, a colour) in the stored note, names no class the note has no rule for, and forces no
black or size on the text: words typed after it take the note's own look."""

import re

from journey import check, clipboard, run, wait_until

RTF = (r"{\rtf1\ansi{\fonttbl\f0\fswiss Helvetica;}{\colortbl;\red200\green0\blue0;}"
       r"\f0 plain {\b rtfbold} {\i slanted} {\ul under} {\strike gone} {\cf1 red} end\par}")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    with clipboard(d, "text/rtf", RTF):
        d.key("ctrl+v")
        wait_until(lambda: "rtfbold" in d.editor_text(), "the RTF on the screen", timeout=15)
    wait_until(lambda: "red" in (notebook.text_of("Note") or ""), "the pasted RTF stored",
               timeout=15)
    content = notebook.content_of("Note")
    for look in ("<strong>rtfbold</strong>", "<em>slanted</em>", "underline", "line-through",
                 "color: #c80000"):
        check(look in content, f"the paste keeps {look!r}: {content!r}")
    for forced in ("class=", "12pt", "#000000", "font-weight: normal"):
        check(forced not in content, f"the paste stores no {forced!r}: {content!r}")

    d.key("ctrl+End")
    d.type(" typed after")
    wait_until(lambda: "typed after" in (notebook.text_of("Note") or ""), "the typing stored",
               timeout=10)
    content = notebook.content_of("Note")
    typed = re.search(r"<span[^>]*>[^<]*typed after", content)
    check(typed is None or "font-size" not in typed.group(0) and "color" not in typed.group(0),
          f"the typing takes the note's look, no pasted size or colour: {content!r}")
    d.screenshot("pasted")
    d.exit_program()


run(journey)
