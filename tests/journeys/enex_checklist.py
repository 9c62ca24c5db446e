#!/usr/bin/python3
"""A current export of the note service: a check list written as a styled list with its ticks in
the items' styles, and a code block whose font list names a font in quotes. File > Import...,
"Evernote (ENEX) Notebook": the list shows as to-do boxes, the ticked one ticked; the stored code
block keeps its whole font list; the exported text reads "[x] Bread" and "[ ] Milk"."""

import os

from journey import _texts, check, run, wait_until

CODE = 'font-family: Monaco, Menlo, Consolas, &quot;Courier New&quot;, monospace; font-size: 12px'
BODY = ('<div>For the weekend</div>'
        '<ul style="--en-todo:true;"><li style="--en-checked:true;"><div>Bread</div></li>'
        '<li style="--en-checked:false;"><div>Milk</div></li></ul>'
        f'<div style="box-sizing: border-box; {CODE}; -en-codeblock:true;">'
        '<div>int loaves = 2;</div></div>')
ENEX = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE en-export SYSTEM "http://xml.evernote.com/pub/evernote-export3.dtd">\n'
        '<en-export export-date="20251102T030405Z" application="Journey" version="10.0">'
        '<note><title>Shopping</title><content><![CDATA[<?xml version="1.0" encoding="UTF-8"?>'
        '<!DOCTYPE en-note SYSTEM "http://xml.evernote.com/pub/enml2.dtd">'
        f'<en-note>{BODY}</en-note>]]></content></note></en-export>\n')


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
    d.click(d.note_row("Shopping"))
    wait_until(lambda: "int loaves" in "\n".join(_texts(d.editor())), "the note in the editor")
    shown = wait_until(lambda: len(boxes(d)) == 2 and boxes(d), "two to-do boxes shown")
    width, height = shown[0].extents()[2:]
    check(width >= 8 and height >= 8, f"a to-do box is {width}x{height}")
    d.screenshot("checklist")

    content = notebook.content_of("Shopping") or ""
    check(content.count("kx-todo-checked") == 1 and content.count('class="kx-todo') == 2,
          f"the stored to-dos are not Bread ticked and Milk open: {content!r}")
    check(CODE in content, f"the code block's style is not stored whole: {content!r}")

    target = os.path.join(d.home, "Documents", "Shopping.txt")
    d.export_to_file(target)
    wait_until(lambda: os.path.exists(target) and "Milk" in open(target, encoding="utf-8").read(),
               "the exported text", timeout=60)
    exported = open(target, encoding="utf-8").read()
    check("[x] Bread" in exported and "[ ] Milk" in exported,
          f"the exported to-dos are not written as ticked: {exported!r}")
    d.exit_program()


run(journey)
