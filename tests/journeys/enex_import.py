#!/usr/bin/python3
"""An ENEX export of 10,000 notes, written here as the public DTD describes one, imported through
File > Import...: the progress shows on a window that keeps drawing, every note arrives with its
links turned into links to the imported notes (a title with "&" too), and Undo takes the import
away, the editor's text with it."""

import base64
import hashlib
import os
import random
import struct
import subprocess
import zlib

from journey import check, run, wait_until

NOTES = 10_000
# The indicators sit at the window's lower left, on the status bar or floating above it.
PROGRESS_STRIP_HEIGHT = 40
CARTOON = "Tom & Jerry"


def png(seed, side=82):
    """A PNG of noise, about 20 KB: noise does not compress."""
    rng = random.Random(seed)
    rows = b"".join(b"\0" + rng.randbytes(side * 3) for _ in range(side))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def title_of(i):
    return CARTOON if i == 1 else f"Note {i}"


def write_enex(path):
    """Notes with lists, a table, a to-do, a link to the note before, a picture in every tenth."""
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!DOCTYPE en-export SYSTEM "http://xml.evernote.com/pub/evernote-export3.dtd">\n'
                '<en-export export-date="20240102T030405Z" application="Journey" version="1">\n')
        for i in range(NOTES):
            body = (f"<div>Paragraph of note {i} with <b>bold</b> words.</div>"
                    "<ul><li>First point</li><li>Second point</li></ul>"
                    "<ol><li>One</li><li>Two</li></ol>"
                    f"<table><tr><td>Tea</td><td>{i}</td></tr><tr><td>Milk</td><td>2</td></tr>"
                    "</table>"
                    f'<div><en-todo checked="{"true" if i % 2 else "false"}"/>Reply</div>')
            if i > 0:
                body += (f'<div>See <a href="evernote:///view/1/s1/{i - 1}/{i - 1}/">'
                         f"{escape(title_of(i - 1))}</a></div>")
            resource = ""
            if i % 10 == 0:
                picture = png(i)
                digest = hashlib.md5(picture).hexdigest()
                body += f'<div><en-media type="image/png" hash="{digest}"/></div>'
                resource = ("<resource><data encoding=\"base64\">\n" +
                            base64.encodebytes(picture).decode() +
                            "</data><mime>image/png</mime><resource-attributes>"
                            f"<file-name>picture{i}.png</file-name></resource-attributes>"
                            "</resource>")
            content = ('<?xml version="1.0" encoding="UTF-8"?>'
                       '<!DOCTYPE en-note SYSTEM "http://xml.evernote.com/pub/enml2.dtd">'
                       f"<en-note>{body}</en-note>")
            f.write(f"<note><title>{escape(title_of(i))}</title>"
                    f"<content><![CDATA[{content}]]></content>"
                    "<created>20240102T030405Z</created><updated>20240203T040506Z</updated>"
                    f"<tag>journey</tag>{resource}</note>\n")
        f.write("</en-export>\n")


def region_signature(d, shot, box):
    x, y, w, h = box
    result = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format",
                             "%#", "info:"], env=d.env, capture_output=True, text=True,
                            timeout=30)
    return result.stdout.strip()


def progress_strip(window_box):
    x, y, w, h = window_box
    return (x, y + h - PROGRESS_STRIP_HEIGHT, w // 3, PROGRESS_STRIP_HEIGHT)


def imported_count(notebook):
    """The notes of the export in the notebook (a new notebook's own note is titled "Note")."""
    return sum(1 for t in notebook.titles() if t.startswith("Note ") or t == CARTOON)


def journey(d, args):
    enex = os.path.join(d.home, "Export.enex")
    write_enex(enex)
    # The fixture is well-formed XML to an independent reader.
    lint = subprocess.run(["xmllint", "--noout", "--nonet", enex], capture_output=True,
                          text=True, timeout=120)
    check(lint.returncode == 0, f"the export is not well-formed: {lint.stderr[:300]}")

    notebook = d.start_with_notebook()
    d.open_note()
    before = sorted(notebook.titles())
    window = d.main_window()
    window_box = tuple(window.extents())

    d.menu("File", "Import...")
    dialog = d.window("Import")
    d.click(d.find("list item", "Evernote (ENEX) Notebook", within=dialog))
    d.click(d.find("push button", "OK", within=dialog))
    chooser = d.window("Open")
    d.type_into(d.find("text", "File name:", within=chooser), enex)
    chooser_box = tuple(chooser.extents())
    shot = d.screenshot("enex-open")
    before_strip = region_signature(d, shot, progress_strip(window_box))
    before_dialog = region_signature(d, shot, chooser_box)
    d.key("Return")

    # What the screen shows of the progress (the bus's side is busy_import.py's).
    shots = iter(range(1000))

    def shows_progress(previous_strip):
        shot = d.screenshot(f"enex-progress-{next(shots)}")
        strip = region_signature(d, shot, progress_strip(window_box))
        if strip != previous_strip and region_signature(d, shot, chooser_box) != before_dialog:
            return strip
        return None

    first = wait_until(lambda: shows_progress(before_strip),
                       "the import's progress on a repainted window", timeout=60)
    wait_until(lambda: shows_progress(first), "the progress moving on", timeout=60)

    wait_until(lambda: imported_count(notebook) == NOTES, f"{NOTES} notes stored", timeout=180)
    # The first imported note is selected and shown (walking 10,000 rows over the accessibility
    # bus would take minutes: the caption names the note).
    wait_until(lambda: window.name.startswith("Note 0 - "), "the first imported note shown",
               timeout=60)
    wait_until(lambda: "First point" in d.editor_text(), "its text in the editor",
               timeout=30)
    d.screenshot("enex-imported")

    # Each link leads to the note before, the one whose title holds "&" too.
    for i in (2, 5, NOTES - 1):
        content = notebook.content_of(title_of(i))
        target = notebook.note_id_by_title(title_of(i - 1))
        check(target in content and "evernote:///" not in content,
              f"the link of {title_of(i)!r} does not lead to {title_of(i - 1)!r}: {content[-300:]}")
    pictures = notebook.query("SELECT COUNT(*) FROM resource WHERE name LIKE 'picture%'")[0][0]
    check(pictures == NOTES // 10, f"{pictures} pictures stored, not {NOTES // 10}")

    # Undo takes the whole import away; the editor no longer draws a removed note.
    d.menu("Edit", "Undo Import")
    wait_until(lambda: sorted(notebook.titles()) == before, "the import undone", timeout=120)
    wait_until(lambda: "First point" not in d.editor_text(),
               "the editor to stop showing the removed note", timeout=60)
    d.screenshot("enex-undone")
    d.exit_program()


if __name__ == "__main__":
    run(journey)
