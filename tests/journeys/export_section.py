#!/usr/bin/python3
"""A large section exported to one web page: a folder of many text files imported, File >
Export..., "Text, Ms Word, RTF, or HTML file", "Both", an .html name typed. The export ends and
the program answers again; the page holds every note's title and text once. The same section
exported again to a Word file holds them too."""

import os
import re
import shutil
import zipfile

from journey import check, run, wait_until

COUNT = 10000


def note_text(number):
    return f"Entry {number:05d} of the harbour log"


def holds_every_note_once(what, body, title_pattern):
    titles = re.findall(title_pattern, body)
    check(sorted(titles) == [f"Day {n:05d}" for n in range(COUNT)],
          f"{what} holds each of the {COUNT} notes' titles once: {len(titles)} titles")
    texts = re.findall(r"Entry \d{5} of the harbour log", body)
    check(sorted(texts) == [note_text(n) for n in range(COUNT)],
          f"{what} holds every note's text once: {len(texts)} texts")


def journey(d, args):
    folder = os.path.join(d.home, "Log")
    os.makedirs(folder)
    for number in range(COUNT):
        with open(os.path.join(folder, f"Day {number:05d}.txt"), "w") as f:
            f.write(note_text(number) + "\n")
    notebook = d.start_with_notebook()
    d.import_folder(folder)
    wait_until(lambda: len(notebook.titles()) >= COUNT + 2, f"the {COUNT} notes stored",
               timeout=120, poll=1)
    d.click(d.note_row("Log", timeout=60))

    target = os.path.join(d.home, "Documents", "Log.html")
    d.export_to_file(target)

    # The page is written whole under its own name only once the export has ended.
    wait_until(lambda: os.path.exists(target), "the exported page", timeout=60)
    d.screenshot("exported")
    shutil.copy(target, d.output)
    with open(target, encoding="utf-8") as f:
        page = f.read()
    holds_every_note_once("the page", page, r"<h\d[^>]*>(Day \d{5})\.txt</h\d>")

    words = os.path.join(d.home, "Documents", "Log.docx")
    d.export_to_file(words)
    wait_until(lambda: os.path.exists(words), "the exported Word file", timeout=120)
    d.screenshot("exported-word")
    shutil.copy(words, d.output)
    with zipfile.ZipFile(words) as package:
        body = package.read("word/document.xml").decode("utf-8")
    holds_every_note_once("the Word file", body, r">(Day \d{5})\.txt</w:t>")
    d.exit_program()


run(journey)
