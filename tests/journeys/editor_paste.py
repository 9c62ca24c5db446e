#!/usr/bin/python3
"""Edit > Paste of a clipboard that holds only HTML, then only RTF, as another program offers
them: Paste is offered, the text lands in the note with its bold, and the notebook keeps it."""

from journey import check, clipboard, run, wait_until

HTML = "<p>Pasted from <b>elsewhere</b></p>"
RTF = r"{\rtf1\ansi{\fonttbl\f0\fswiss Helvetica;}\f0 Rich {\b words} here\par}"


def paste_entry(d):
    d.menu("Edit")
    return d._menu_entry("Paste", 10)


def paste(d, what):
    entry = paste_entry(d)
    wait_until(lambda: entry.enabled, f"Edit > Paste offered for {what}", timeout=5)
    d.click(entry)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())

    with clipboard(d, "text/html", HTML):
        paste(d, "an HTML-only clipboard")
        wait_until(lambda: "Pasted from elsewhere" in d.editor_text(), "the HTML on the screen")
    wait_until(lambda: "<strong>elsewhere</strong>" in (notebook.content_of("Note") or "")
               or "<b>elsewhere</b>" in (notebook.content_of("Note") or ""),
               "the pasted HTML with its bold stored", timeout=20)
    d.screenshot("pasted-html")

    d.key("ctrl+End")
    d.key("Return")
    with clipboard(d, "text/rtf", RTF):
        paste(d, "an RTF-only clipboard")
        wait_until(lambda: "Rich words here" in d.editor_text(), "the RTF on the screen")
    wait_until(lambda: "Rich" in (notebook.text_of("Note") or "") and
               "words" in (notebook.text_of("Note") or ""), "the pasted RTF stored", timeout=20)
    d.screenshot("pasted-rtf")

    d.exit_program()
    stored = notebook.content_of("Note") or ""
    check("elsewhere" in stored and "Rich" in stored, f"the notebook holds {stored!r}")


run(journey)
