#!/usr/bin/python3
"""A link to another note made at the caret, nothing selected: Ctrl+K, Note in Section, the
note picked, OK. The dialog offers the note's title as the link's text, and the note then reads
"see Target" with the title as the link, not the link's address."""

import re

from journey import check, run, wait_until


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Target")
    d.click(d.note_row("Note"))
    d.click(d.editor())
    d.type("see ")
    wait_until(lambda: "see" in (notebook.text_of("Note") or ""), "the words stored", timeout=30)
    d.key("ctrl+k")
    dialog = d.window("Link")
    d.click(d.find("list item", "Note in Section", within=dialog))
    d.click(d.find("table cell", "Target", within=dialog))
    caption = d.find("text", "Text to display:", within=dialog)
    wait_until(lambda: caption.enabled and caption.text() == "Target",
               f"the note's title offered as the link's text: {caption.text()!r}, "
               f"{'open' if caption.enabled else 'locked'}", timeout=10)
    d.screenshot("link-dialog")
    d.click(d.find("push button", "OK", within=dialog))
    d.window_closed("Link")
    wait_until(lambda: re.search(r"<a [^>]*>Target</a>", notebook.content_of("Note") or ""),
               f"the link stored with the title: {notebook.content_of('Note')!r}", timeout=30)
    check("kestrinapp:" not in (notebook.text_of("Note") or ""),
          f"the note shows the link's address: {notebook.text_of('Note')!r}")
    d.exit_program()


run(journey)
