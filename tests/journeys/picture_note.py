#!/usr/bin/python3
"""A picture in a note: Insert > Picture... with a file's path typed into the dialog, a word
typed after it, File > Exit and a new start. The notebook keeps the picture among the note's
resources, the editor shows it, and Global Search finds the note by the word."""

import os
import subprocess

from journey import check, run, wait_until

WORD = "crimson"
PICTURE_SIZE = (40, 30)


def make_picture(folder):
    """A red PNG, as a person's own picture file."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "red.png")
    width, height = PICTURE_SIZE
    subprocess.run(["convert", "-size", f"{width}x{height}", "xc:red", path], check=True,
                   timeout=30)
    return path


def editor_image(d):
    """The picture on the editor's page, once the page lays it out."""
    return d.find("image", within=d.editor(), timeout=20)


def mean_colour(screenshot, box):
    """The mean red, green and blue (0 to 1) of the screen inside the box, edges left out."""
    x, y, w, h = box
    inset = 2
    area = f"{max(w - 2 * inset, 1)}x{max(h - 2 * inset, 1)}+{x + inset}+{y + inset}"
    out = subprocess.run(["convert", screenshot, "-crop", area, "+repage", "-format",
                          "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]", "info:"],
                         capture_output=True, text=True, timeout=30, check=True).stdout
    return tuple(float(v) for v in out.split())


def stored_picture(notebook, title):
    """The picture resources the note lists among its content's and its text shows."""
    note_id = notebook.note_id_by_title(title)
    listed = notebook.query(
        "SELECT r.id, r.extension, r.data_size FROM attribute_value v "
        "JOIN attribute a ON a.id = v.attribute_id JOIN resource r ON r.id = v.resource_id_value "
        "WHERE a.title = 'Note Content Resources' AND a.origin = 0 AND v.note_id = ?",
        (note_id,))
    content = notebook.content_of(title) or ""
    return [row for row in listed
            if row[1].lower() == "png" and row[2] > 0 and f'src="{row[0]}.' in content]


def check_notebook(notebook, when):
    pictures = stored_picture(notebook, "Note")
    check(len(pictures) == 1,
          f"{when}: the note lists its picture among its resources and shows it: "
          f"resources {notebook.resources()!r}, content {notebook.content_of('Note')!r}")
    text = notebook.text_of("Note") or ""
    check(WORD in text, f"{when}: the note holds the word, not {text!r}")


def journey(d, args):
    picture = make_picture(os.path.join(d.home, "Pictures"))
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())

    d.menu("Insert", "Picture...")
    dialog = d.window("Open")
    d.type_into(d.find("text", "File name:", within=dialog), picture)
    d.key("Return")
    d.window_closed("Open")
    editor_image(d)
    d.type(" " + WORD)
    wait_until(lambda: WORD in d.editor_text(), "the word on the screen")
    d.screenshot("inserted")
    d.exit_program()
    check_notebook(notebook, "after the first run")

    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    # The program comes back showing the same note.
    wait_until(lambda: WORD in d.editor_text(), "the word in the editor", timeout=30)
    check_notebook(notebook, "after the new start")

    image = editor_image(d)
    box = wait_until(lambda: image.extents()[2] > 0 and image.extents()[3] > 0 and image.extents(),
                     "the picture laid out with a size")

    def shows_red():
        red, green, blue = mean_colour(d.screenshot("restarted"), box)
        return red > 0.8 and green < 0.2 and blue < 0.2

    # The stored picture, not a broken one: its place on the screen is red.
    wait_until(shows_red, f"the picture's place {box} red on the screen", timeout=10, poll=1)

    pane = d.global_search(WORD)
    d.find("label", "1 note found", within=pane)
    d.find("table cell", "Note", within=d.find("tree", "Search Results", within=pane))
    d.screenshot("found")
    d.exit_program()
    check_notebook(notebook, "after the second run")


run(journey)
