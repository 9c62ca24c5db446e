#!/usr/bin/python3
"""Insert > Note from File... with a small Word file whose text unpacks to 40 MB of one-word
paragraphs, more than a note can take: the person is told in plain words at once, the program
answers, the note written before is untouched, and typing goes on into the new note."""

import os
import time
import zipfile

from journey import check, run, wait_until

PARAGRAPH = "<w:p><w:r><w:t>word</w:t></w:r></w:p>"
BEFORE = "Words written before"


def make_docx(folder):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "large.docx")
    body = PARAGRAPH * (40 * 1024 * 1024 // len(PARAGRAPH))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("word/document.xml",
                         '<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats'
                         '.org/wordprocessingml/2006/main"><w:body>' + body +
                         "</w:body></w:document>")
    return path


def words(notebook, title):
    return " ".join((notebook.text_of(title) or "").split())


def journey(d, args):
    docx = make_docx(os.path.join(d.home, "Documents"))
    check(os.path.getsize(docx) < 1024 * 1024, "the Word file is small")
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type(BEFORE)
    wait_until(lambda: words(notebook, "Note") == BEFORE, "the first note's words stored")

    d.menu("Insert", "Note from File...")
    dialog = d.window("Insert Notes From Files")
    d.type_into(d.find("text", "File name:", within=dialog), docx)
    started = time.monotonic()
    d.key("Return")
    _, text = d.message_box(timeout=60)
    d.screenshot("refused")
    check(time.monotonic() - started < 30, "the message came quickly")
    check("was not imported" in text and "large.docx" in text,
          f"the message says the file's text was not imported: {text!r}")
    d.key("Return")
    wait_until(lambda: d.shown_message_box() is None, "the message closed")
    check(d.running(), "the program still runs")
    check("large.docx" in notebook.titles(), "the file's note is there, with the file attached")
    check(words(notebook, "Note") == BEFORE, "the first note is untouched")

    # The new note is shown, empty, not the note before: what is typed lands in it.
    d.click(d.editor())
    d.type("typed on")
    wait_until(lambda: words(notebook, "large.docx") == "typed on",
               "the words typed after the message stored in the new note", timeout=30)
    check(words(notebook, "Note") == BEFORE, "the first note is still untouched")
    d.screenshot("typed")
    d.exit_program()


run(journey)
