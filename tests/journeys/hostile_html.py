#!/usr/bin/python3
"""Hostile HTML in the editor: a clipboard of another program holding a frame with a script,
plug-in objects, a meta refresh, a base address, event handlers and a script link is pasted into
a note, with Ctrl+V and as a selection with a middle click, and a note that another program left hostile in the notebook file is opened and typed
into. Nothing of it runs, the safe words stay, and after a restart the notebook holds no active
content."""

import re
import sqlite3

from journey import _collate_ci, check, clipboard, run, wait_until

# Each would put this word on the page if it ran.
RAN = "OWNED"
ACTIVE = (f"<p>Pasted words</p>"
          f"<iframe srcdoc=\"<script>parent.document.body.innerHTML='{RAN}'</script>\"></iframe>"
          f"<iframe src=\"data:text/html,<script>parent.document.body.innerHTML='{RAN}'</script>\">"
          f"</iframe>"
          f"<object data=\"https://example.com/x.swf\">{RAN}</object>"
          f"<embed src=\"https://example.com/x.swf\">"
          f"<meta http-equiv=\"refresh\" content=\"0;url=data:text/html,{RAN}\">"
          f"<base href=\"https://example.com/\">"
          f"<p onmouseover=\"document.body.innerHTML='{RAN}'\">Handled words"
          f"<img src=\"missing.png\" onerror=\"document.body.innerHTML='{RAN}'\"></p>"
          f"<p><a href=\"javascript:document.body.innerHTML='{RAN}'\">Link words</a></p>"
          f"<script>document.body.innerHTML='{RAN}'</script>")
HOSTILE_NOTE = ACTIVE.replace("Pasted words", "Stored words")

# What would run or load if a page showed the note.
ACTIVE_SHAPES = re.compile(r"<\s*(script|iframe|object|embed|meta|base)\b|\son\w+\s*=|srcdoc|"
                           r"javascript:|data:text/html", re.IGNORECASE)


def leave_hostile_text(notebook, title, text):
    """The note's stored text replaced as another program might have written it."""
    note_id = notebook.note_id_by_title(title)
    connection = sqlite3.connect(notebook.path, timeout=10)
    connection.create_collation("KX_CI", _collate_ci)
    try:
        rows = connection.execute(
            "SELECT v.rowid, v.text_value, r.data_sha1 FROM attribute_value v "
            "JOIN attribute a ON a.id = v.attribute_id "
            "LEFT JOIN resource r ON r.id = v.resource_id_value "
            "WHERE a.title = 'Note Content' AND a.origin = 0 AND v.note_id = ?",
            (note_id,)).fetchall()
        check(len(rows) == 1, f"one stored text for {title!r}, not {rows!r}")
        rowid, value, sha1 = rows[0]
        if value is not None or sha1 is None:
            connection.execute("UPDATE attribute_value SET text_value = ? WHERE rowid = ?",
                               (text, rowid))
        else:
            connection.execute("UPDATE resource_data SET data = ? WHERE sha1 = ?",
                               (text.encode(), sha1))
        connection.commit()
    finally:
        connection.close()
    check(notebook.content_of(title) == text, f"{title!r} left hostile in the file")


def nothing_ran(d, words, when):
    shown = wait_until(lambda: (lambda t: t if all(w in t for w in words) else None)(d.editor_text()),
                       f"the safe words on the screen {when}", timeout=30)
    check(RAN not in shown, f"a script ran {when}: the editor shows {shown!r}")
    check(d.running(), f"the program ended {when}")


def stored_inert(notebook, title, words):
    stored = notebook.content_of(title) or ""
    check(all(w in stored for w in words), f"{title!r} keeps its words, not {stored!r}")
    found = ACTIVE_SHAPES.search(stored)
    check(found is None, f"{title!r} holds active content {found and found.group(0)!r}: {stored!r}")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Hostile")
    d.click(d.note_row("Hostile"))
    d.click(d.editor())
    d.type("placeholder")
    wait_until(lambda: "placeholder" in (notebook.text_of("Hostile") or ""), "the second note stored")

    d.click(d.note_row("Note"))
    d.open_note()
    d.click(d.editor())
    with clipboard(d, "text/html", ACTIVE):
        d.key("ctrl+v")
        nothing_ran(d, ["Pasted words", "Handled words", "Link words"], "after the paste")
    wait_until(lambda: "Link words" in (notebook.text_of("Note") or ""), "the paste stored",
               timeout=20)
    nothing_ran(d, ["Pasted words", "Link words"], "a while after the paste")
    # A middle click pastes what another program has selected: the page's own paste.
    d.key("ctrl+End")
    with clipboard(d, "text/html", ACTIVE.replace("Pasted words", "Middle words"),
                   selection="primary"):
        d.click(d.editor(), button=2)
        nothing_ran(d, ["Pasted words", "Middle words"], "after the middle click")
    wait_until(lambda: "Middle words" in (notebook.text_of("Note") or ""),
               "the middle click's paste stored", timeout=20)
    d.screenshot("pasted")
    d.exit_program()
    stored_inert(notebook, "Note", ["Pasted words", "Middle words", "Handled words", "Link words"])

    leave_hostile_text(notebook, "Hostile", HOSTILE_NOTE)
    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    d.click(d.note_row("Hostile"))
    wait_until(lambda: d.note_row("Hostile").has_state("selected"), "the hostile note shown")
    nothing_ran(d, ["Stored words", "Handled words", "Link words"], "opening the hostile note")
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" typed")
    wait_until(lambda: "typed" in (notebook.text_of("Hostile") or ""), "the typing stored",
               timeout=20)
    nothing_ran(d, ["Stored words", "typed"], "after typing")
    d.screenshot("opened")
    d.exit_program()

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    stored_inert(notebook, "Hostile", ["Stored words", "Link words", "typed"])
    stored_inert(notebook, "Note", ["Pasted words", "Link words"])
    d.exit_program()


run(journey)
