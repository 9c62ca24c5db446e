#!/usr/bin/python3
"""A page of a wiki's HTML export, imported as a folder, exported to RTF and to Word and printed:
blocks inside blocks, a heading holding a named anchor, a table with a head, a table nested in a
cell and a table after it. The program keeps running through all three, and LibreOffice reads
both files with every table's words."""

import os
import subprocess

from journey import check, run, wait_until

PAGE = ('<html><head><title>Garden</title></head><body><div class="page"><div class="content">'
        '<h1><a name="Garden:Roses"></a>Roses</h1><div>'
        '<p>Beds by the <a name="wall">wall</a>.</p>'
        '<table><thead><tr><th>Name</th><th>Colour</th></tr></thead>'
        '<tbody><tr><td><a name="alba">Alba</a></td><td>white</td></tr></tbody></table>'
        '<table><tr><td>Outer cell<table><tr><td>Inner one</td><td>Inner two</td></tr></table>'
        '</td><td>Second outer</td></tr></table>'
        '<p>After the tables</p></div></div></div></body></html>')
WORDS = ("Roses", "Colour", "Alba", "white", "Outer cell", "Inner one", "Inner two",
         "Second outer", "After the tables")


def libreoffice_text(d, path):
    """The file's text as LibreOffice reads it."""
    out = os.path.join(d.output, "lo")
    profile = "file://" + os.path.join(d.output, "lo-profile")
    subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to",
                    "txt:Text", "--outdir", out, path], capture_output=True, timeout=180)
    text = os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".txt")
    check(os.path.exists(text), f"LibreOffice read nothing of {path}")
    with open(text, encoding="utf-8", errors="replace") as f:
        return f.read()


def journey(d, args):
    folder = os.path.join(d.home, "wiki")
    os.makedirs(folder)
    with open(os.path.join(folder, "Garden.html"), "w") as f:
        f.write(PAGE)
    d.start_with_notebook()
    d.import_folder(folder)
    d.click(d.note_row("wiki", timeout=60))
    d.key("Right")
    d.click(d.note_row("Garden"))
    wait_until(lambda: "After the tables" in d.editor_text(), "the wiki page in the editor")
    d.screenshot("page")

    documents = os.path.join(d.home, "Documents")
    files = [os.path.join(documents, "Garden.rtf"), os.path.join(documents, "Garden.docx")]
    for target in files:
        d.export_to_file(target)
        wait_until(lambda: os.path.exists(target) and os.path.getsize(target) > 0,
                   f"{os.path.basename(target)} written", timeout=60)
        check(d.running(), f"the program ended while writing {os.path.basename(target)}")
        d.main_window()

    d.menu("File", "Print...")
    dialog = d.window("Print")
    d.click(d.find("push button", "OK", within=dialog))
    pdf = os.path.join(documents, "Garden.pdf")
    d.type_into(d.find("text", "File name:"), pdf)
    d.key("Return")
    wait_until(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, "the printed PDF",
               timeout=60)
    check(d.running(), "the program ended while printing")
    d.main_window()
    d.screenshot("printed")

    for target in files:
        text = libreoffice_text(d, target)
        missing = [w for w in WORDS if w not in text]
        check(not missing, f"LibreOffice misses {missing!r} in {os.path.basename(target)}")
    printed = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True,
                             timeout=60).stdout
    missing = [w for w in WORDS if w not in printed]
    check(not missing, f"the printed page misses {missing!r}")
    d.exit_program()


run(journey)
