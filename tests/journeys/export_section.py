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


def export_section(d, target):
    """File > Export..., the one-file choice, both titles and texts, to the file."""
    d.menu("File", "Export...")
    chooser = d.window("Export")
    d.click(d.find("list item", "Text, Ms Word, RTF, or HTML file", within=chooser))
    d.click(d.find("push button", "OK", within=chooser))
    options = d.window("Save As Text")
    both = d.find("radio button", "Both", within=options)
    d.click(both)
    wait_until(lambda: both.checked, "Both chosen")
    d.click(d.find("text", "File name:", within=options))
    d.key("ctrl+a")
    d.type(target)
    d.click(d.find("push button", "OK", within=options))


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
    export_section(d, target)

    # The page is written whole under its own name only once the export has ended.
    wait_until(lambda: os.path.exists(target), "the exported page", timeout=60)
    d.screenshot("exported")
    shutil.copy(target, d.output)
    with open(target, encoding="utf-8") as f:
        page = f.read()
    titles = re.findall(r"<h\d[^>]*>(Day \d{5})\.txt</h\d>", page)
    check(sorted(titles) == [f"Day {n:05d}" for n in range(COUNT)],
          f"the page holds each of the {COUNT} notes' titles once: {len(titles)} titles")
    texts = re.findall(r"Entry \d{5} of the harbour log", page)
    check(sorted(texts) == [note_text(n) for n in range(COUNT)],
          f"the page holds every note's text once: {len(texts)} texts")

    words = os.path.join(d.home, "Documents", "Log.docx")
    export_section(d, words)
    wait_until(lambda: os.path.exists(words), "the exported Word file", timeout=120)
    d.screenshot("exported-word")
    shutil.copy(words, d.output)
    with zipfile.ZipFile(words) as package:
        body = package.read("word/document.xml").decode("utf-8")
    titles = re.findall(r">(Day \d{5})\.txt</w:t>", body)
    check(sorted(titles) == [f"Day {n:05d}" for n in range(COUNT)],
          f"the Word file holds each note's title once: {len(titles)} titles")
    texts = re.findall(r"Entry \d{5} of the harbour log", body)
    check(sorted(texts) == [note_text(n) for n in range(COUNT)],
          f"the Word file holds every note's text once: {len(texts)} texts")
    d.exit_program()


run(journey)
