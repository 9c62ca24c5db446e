#!/usr/bin/python3
"""Typing into a long note (about 300 KB) in a rhythm that meets every timed save, in two places:
each word is stored where it was typed and in order, no paragraph of the note is lost or doubled,
and after a restart the editor shows the note so."""

import html
import re
import time

from journey import check, run, wait_until

PARAGRAPHS = 2000
WORDS = ["north", "south", "east", "west"]


def words(notebook):
    """The stored words, a typed space at a line's end (stored as a fixed one) as any other."""
    return (notebook.text_of("Note") or "").replace("\xa0", " ")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.paste_long_note(notebook, PARAGRAPHS)
    # At the end, then at the start: a key every 0.45 s meets the save 0.4 s after a key.
    for where in ("ctrl+End", "ctrl+Home"):
        d.key(where)
        for word in WORDS:
            for letter in word + " ":
                d.type(letter, delay_ms=0)
                time.sleep(0.35)
    typed = " ".join(WORDS) + " "
    wait_until(lambda: words(notebook).count(typed) == 2,
               "both runs of words stored", timeout=20)
    content = notebook.content_of("Note")
    check(content.count("<p>") == PARAGRAPHS, f"{content.count('<p>')} paragraphs stored")
    paragraphs = [html.unescape(p).replace("\xa0", " ") for p in re.findall(r"<p>(.*?)</p>", content)]
    first, last = paragraphs[0], paragraphs[-1]
    check(first.startswith(typed), f"the words typed at the start stand there: {first!r}")
    check(last.endswith(typed.rstrip()) or last.endswith(typed),
          f"the words typed at the end stand there: {last!r}")
    lines = re.findall(r"Line (\d+) of", content)
    check(lines == [str(i) for i in range(PARAGRAPHS)], "the note's lines out of order or lost")
    d.exit_program()

    d.start_kestrin()
    d.main_window()
    d.open_note()
    wait_until(lambda: d.editor_text().startswith(typed.rstrip()), "the note after a restart",
               timeout=60)
    check(notebook.content_of("Note") == content, "the restart changed the stored note")
    d.exit_program()


run(journey)
