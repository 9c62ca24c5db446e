#!/usr/bin/python3
"""A web site of a notebook whose note holds active content, as one made by another program
may: File > Export..., "Web Site", a folder typed, Export. The note's page shows its text and
runs nothing of it: no script, no event handler, no "javascript:" link."""

import glob
import os
import sqlite3

from journey import check, run, wait_until

TEXT = "Harbour opening hours"
ACTIVE = ('<script>steal()</script><p onclick="steal()">Tap here</p>'
          '<p><a href="javascript:steal()">Open</a></p>')


def add_active_content(notebook, title):
    """The note's stored text with active content after it, written as another program would."""
    text = (notebook.content_of(title) + ACTIVE).encode("utf-8")
    connection = sqlite3.connect(notebook.path, timeout=10)
    fold = str.casefold
    connection.create_collation("KX_CI", lambda a, b: (fold(a) > fold(b)) - (fold(a) < fold(b)))
    try:
        with connection:
            (resource,), = connection.execute(
                "SELECT v.resource_id_value FROM attribute_value v JOIN attribute a ON "
                "a.id = v.attribute_id WHERE a.title = 'Note Content' AND a.origin = 0 AND "
                "v.note_id = ?", (notebook.note_id_by_title(title),)).fetchall()
            connection.execute("UPDATE resource_data SET data = ? WHERE sha1 = "
                               "(SELECT data_sha1 FROM resource WHERE id = ?)", (text, resource))
            connection.execute("UPDATE resource SET data_size = ? WHERE id = ?",
                               (len(text), resource))
    finally:
        connection.close()
    stored = notebook.content_of(title)
    check(ACTIVE in stored, f"the note's stored text took the active content: {stored!r}")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    d.type(TEXT)
    wait_until(lambda: TEXT in (notebook.text_of("Note") or ""), "the text in the notebook")
    d.exit_program()
    add_active_content(notebook, "Note")

    d.start_kestrin()
    d.main_window()
    d.open_note()
    d.menu("File", "Export...")
    chooser = d.window("Export")
    d.click(d.find("list item", "Web Site", within=chooser))
    d.click(d.find("push button", "OK", within=chooser))
    dialog = d.window("Export to Web Site")
    site = os.path.join(d.home, "Documents", "Harbour site")
    d.click(d.find("text", "Folder:", within=dialog))
    d.key("ctrl+a")
    d.type(site)
    d.click(d.find("push button", "Export", within=dialog))

    def note_pages():
        return [p for p in glob.glob(os.path.join(site, "pages", "*.html"))
                if not p.endswith("welcome.html")]

    pages = wait_until(note_pages, "the note's page in the site", timeout=60)
    check(len(pages) == 1, f"one note page: {pages!r}")
    with open(pages[0], encoding="utf-8-sig") as f:
        page = f.read()
    with open(os.path.join(d.output, "note-page.html"), "w", encoding="utf-8") as f:
        f.write(page)
    check(TEXT in page and "Tap here" in page and "Open" in page,
          "the page shows the note's words")
    for active in ("steal", "<script", "javascript:", "onclick"):
        check(active not in page.lower(), f"the page keeps {active!r} of the note")
    d.exit_program()


run(journey)
