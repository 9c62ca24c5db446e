#!/usr/bin/python3
"""A page of an HTML manual, imported as a folder, exported to RTF and printed: a heading in
blocks inside blocks, a paragraph that ends in line breaks, and the manual's navigation table at
the page's end, whose second row has fewer cells than its first under two spanned rows. The
program keeps running, the RTF file holds the page's words and the printed page too."""

import os
import subprocess

from journey import check, run, wait_until

PAGE = ('<html><head><title>1. AUTHORS</title></head><body>'
        '<div><div><div><div><h1>1.&#160;AUTHORS</h1></div></div></div>'
        '<p>Julian Seward was the original founder.<br>\n<br>\n&#160;</p></div>'
        '<div><br><table summary="Navigation footer"><tr>'
        '<td rowspan="2">&lt;&lt;&#160;Distribution Documents&#160;</td><td>Up</td>'
        '<td rowspan="2">&#160;2.&#160;NEWS&#160;&gt;&gt;</td></tr><tr><td>Home</td></tr></table>'
        '</div></body></html>')
WORDS = ("AUTHORS", "Seward", "Distribution Documents", "Up", "NEWS", "Home")


def journey(d, args):
    folder = os.path.join(d.home, "manual")
    os.makedirs(folder)
    with open(os.path.join(folder, "authors.html"), "w") as f:
        f.write(PAGE)
    d.start_with_notebook()
    d.import_folder(folder)
    d.click(d.note_row("manual", timeout=60))
    d.key("Right")
    d.click(d.note_row("1. AUTHORS"))
    wait_until(lambda: "Home" in d.editor_text(), "the manual's page in the editor")
    d.screenshot("page")

    documents = os.path.join(d.home, "Documents")
    rtf = os.path.join(documents, "authors.rtf")
    d.export_to_file(rtf)
    wait_until(lambda: not d.running() or os.path.exists(rtf) and os.path.getsize(rtf) > 0,
               "authors.rtf written", timeout=60)
    check(d.running(), "the program ended while writing the RTF file")
    d.main_window()
    text = subprocess.run(["unrtf", "--text", rtf], capture_output=True, text=True,
                          timeout=60).stdout
    missing = [w for w in WORDS if w not in text]
    check(not missing, f"the RTF file misses {missing!r}")

    d.menu("File", "Print...")
    dialog = d.window("Print")
    d.click(d.find("push button", "OK", within=dialog))
    pdf = os.path.join(documents, "authors.pdf")
    d.type_into(d.find("text", "File name:"), pdf)
    d.key("Return")
    wait_until(lambda: not d.running() or os.path.exists(pdf) and os.path.getsize(pdf) > 0,
               "the printed PDF", timeout=60)
    check(d.running(), "the program ended while printing")
    d.main_window()
    printed = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True,
                             timeout=60).stdout
    missing = [w for w in WORDS if w not in printed]
    check(not missing, f"the printed page misses {missing!r}")
    d.exit_program()


run(journey)
