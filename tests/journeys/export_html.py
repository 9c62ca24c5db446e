#!/usr/bin/python3
"""A note exported as a web page: text typed into the note, File > Export..., "Text, Ms Word,
RTF, or HTML file", "Both", an .html name typed; the file holds the note's title and text."""

import html.parser
import os
import shutil

from journey import check, run, wait_until

TEXT = "Tide tables for the harbour"


class _Paragraphs(html.parser.HTMLParser):
    """The texts of a page's paragraphs and headings, and its title."""

    def __init__(self):
        super().__init__()
        self.blocks = []
        self.title = ""
        self._in = None

    def handle_starttag(self, tag, attrs):
        if tag in ("p", "h1", "h2", "h3", "li", "title"):
            self._in = tag
            if tag != "title":
                self.blocks.append("")

    def handle_endtag(self, tag):
        if tag == self._in:
            self._in = None

    def handle_data(self, data):
        if self._in == "title":
            self.title += data
        elif self._in is not None:
            self.blocks[-1] += data


def read_page(path):
    parser = _Paragraphs()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return parser


def journey(d, args):
    notebook = d.start_with_notebook()
    d.click(d.note_row("Note"))
    d.click(d.editor())
    d.type(TEXT)
    wait_until(lambda: TEXT in d.editor_text(), "the typed text in the editor")
    wait_until(lambda: TEXT in (notebook.text_of("Note") or ""), "the text in the notebook")

    target = os.path.join(d.home, "Documents", "Harbour.html")
    d.export_to_file(target, screenshot="export-options")

    def blocks():
        return [b.strip() for b in read_page(target).blocks] if os.path.exists(target) else []

    # The file may be written in pieces: it is read until it holds the text.
    wait_until(lambda: TEXT in blocks(), "the note's text in the exported file")
    exported = blocks()
    shutil.copy(target, d.output)
    check("Note" in exported and exported.index("Note") < exported.index(TEXT),
          f"the exported page does not hold the title before the text: {exported!r}")
    # "Open exported file" is on by default: the page is handed to the desktop's opener.
    links = os.path.join(d.home, "opened-links.txt")
    wait_until(lambda: os.path.exists(links) and target in open(links).read(),
               "the exported file opened", timeout=10)
    d.exit_program()


run(journey)
