#!/usr/bin/python3
"""An export of the note service with to-dos, an encrypted block and ENML that is not well-formed
XML: File > Import..., "Evernote (ENEX) Notebook", the file's name typed. The note arrives with
its words, the encrypted block shown with its hint and named in the message after the import;
its to-dos show as check boxes, a click ticks one, and the exported text keeps every state."""

import os
import time

from journey import _texts, check, run, wait_until

BODY = ('<div>Shopping for the weekend</span></div>'
        '<div><en-todo checked="true"/>Bread<br></div>'
        '<div><en-todo/>Milk<br></div>'
        '<div><en-todo/>Apples</div>'
        '<en-crypt hint="the usual" cipher="AES" length="128">RU5DMJfQ2N3ZgU5r</en-crypt>')
ENEX = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE en-export SYSTEM "http://xml.evernote.com/pub/evernote-export3.dtd">\n'
        '<en-export export-date="20240102T030405Z" application="Journey">'
        '<note><title>Shopping</title><content><![CDATA[<?xml version="1.0" encoding="UTF-8"?>'
        '<!DOCTYPE en-note SYSTEM "http://xml.evernote.com/pub/enml2.dtd">'
        f'<en-note>{BODY}</en-note>]]></content></note></en-export>\n')


def page_text(d):
    """Every text the editor's page shows, a piece a line."""
    return "\n".join(_texts(d.editor()))


def boxes(d):
    """The to-do boxes the editor shows, top to bottom."""
    found = [a for a in d.find_all("image", within=d.editor()) if a.extents()[2] > 0]
    return sorted(found, key=lambda a: a.extents()[1])


def journey(d, args):
    enex = os.path.join(d.home, "Shopping.enex")
    with open(enex, "w") as f:
        f.write(ENEX)
    notebook = d.start_with_notebook()
    d.open_note()

    d.import_file("Evernote (ENEX) Notebook", enex)
    wait_until(lambda: "Shopping" in notebook.titles(), "the imported note stored", timeout=60)

    # The message names the note whose encrypted block was kept.
    message = d.find("label", "encrypted text", contains=True, timeout=30)
    check("Shopping" in message.name, f"the message names no note: {message.name!r}")
    d.screenshot("encrypted-message")
    d.key("Return")
    time.sleep(0.5)

    d.click(d.note_row("Shopping"))
    wait_until(lambda: "Apples" in page_text(d), "the imported note in the editor")
    text = page_text(d)
    for words in ("Shopping for the weekend", "Bread", "Milk", "Encrypted text (hint: the usual)",
                  "RU5DMJfQ2N3ZgU5r"):
        check(words in text, f"the editor does not show {words!r}: {text!r}")
    shown = wait_until(lambda: len(boxes(d)) == 3 and boxes(d), "three to-do boxes shown")
    width, height = shown[0].extents()[2:]
    check(width >= 8 and height >= 8, f"a to-do box is {width}x{height}")
    d.screenshot("todos")

    # Milk's box, the second, ticked with a click.
    d.click(shown[1])
    wait_until(lambda: (notebook.content_of("Shopping") or "").count("kx-todo-checked") == 2,
               "the ticked box stored", timeout=20)
    d.screenshot("ticked")

    target = os.path.join(d.home, "Documents", "Shopping.txt")
    d.export_to_file(target)
    wait_until(lambda: os.path.exists(target) and "Apples" in open(target, encoding="utf-8").read(),
               "the exported text", timeout=60)
    exported = open(target, encoding="utf-8").read()
    check(exported.count("[x]") == 2 and exported.count("[ ]") == 1,
          f"the exported to-dos are not as ticked: {exported!r}")
    d.exit_program()


run(journey)
