#!/usr/bin/python3
"""A folder of Markdown, text and HTML files imported: File > Import..., "Folder (normal)", the
folder's path typed; its notes appear under the folder's note with their titles and text."""

import os
import re

from journey import check, run, wait_until

FILES = {
    "Garden.md": "# Garden\n\nTulips by the wall\n",
    "Groceries.txt": "Lentils and rice\n",
    "Trip.html": "<html><head><title>Trip</title></head>"
                 "<body><p>Lisbon in spring</p></body></html>\n",
}
# Title of each note (an HTML file gives its page title) and a piece of its text.
NOTES = {"Garden.md": "Tulips by the wall", "Groceries.txt": "Lentils and rice",
         "Trip": "Lisbon in spring"}


def journey(d, args):
    folder = os.path.join(d.home, "Writing")
    os.makedirs(folder)
    for name, text in FILES.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    notebook = d.start_with_notebook()

    d.import_folder(folder)
    d.click(d.note_row("Writing", timeout=60))
    d.key("Right")
    for title in NOTES:
        d.note_row(title)
    d.screenshot("imported")

    for title, text in NOTES.items():
        wait_until(lambda: text in (notebook.text_of(title) or ""),
                   f"the text of {title!r} in the notebook", timeout=10)
    parent = notebook.note_id_by_title("Writing")
    children = {row[0] for row in notebook.query("SELECT id FROM note WHERE parent_id = ?",
                                                 (parent,))}
    check(children == {notebook.note_id_by_title(t) for t in NOTES},
          "the files' notes are not the folder note's children")
    garden = notebook.content_of("Garden.md")
    check(re.search(r"<h1[^>]*>Garden</h1>", garden), f"the Markdown heading is {garden!r}")

    d.click(d.note_row("Garden.md"))
    wait_until(lambda: {"Garden", NOTES["Garden.md"]} <= set(d.editor_text().splitlines()),
               "the imported note in the editor")
    d.screenshot("garden")
    d.exit_program()


run(journey)
