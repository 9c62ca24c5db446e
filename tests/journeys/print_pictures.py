#!/usr/bin/python3
"""Two notes with a picture each printed to one PDF: a red picture in "Note", a blue one in
"Second", File > Print..., OK with the PDF printer, the file's name typed. The PDF holds two
pictures, the red one first and the blue one after it, each where its note is printed."""

import os
import subprocess

from journey import check, run, wait_until

PICTURES = (("Note", "red"), ("Second", "blue"))


def make_picture(folder, colour):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f"{colour}.png")
    subprocess.run(["convert", "-size", "40x30", f"xc:{colour}", path], check=True, timeout=30)
    return path


def insert_picture(d, path):
    d.click(d.editor())
    d.menu("Insert", "Picture...")
    dialog = d.window("Open")
    d.type_into(d.find("text", "File name:", within=dialog), path)
    d.key("Return")
    d.window_closed("Open")
    d.find("image", within=d.editor(), timeout=20)


def pdf_images(pdf):
    """The images pdfimages lists, in page order."""
    out = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True,
                         timeout=60, check=True).stdout
    return [line.split() for line in out.splitlines()[2:] if line.strip()]


def image_colours(pdf, folder):
    """The mean red, green and blue of each image of the PDF, in order."""
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["pdfimages", "-png", pdf, os.path.join(folder, "image")], check=True,
                   timeout=60)
    colours = []
    for name in sorted(os.listdir(folder)):
        out = subprocess.run(["convert", os.path.join(folder, name), "-format",
                              "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]", "info:"],
                             capture_output=True, text=True, timeout=30, check=True).stdout
        colours.append(tuple(round(float(v), 1) for v in out.split()))
    return colours


def journey(d, args):
    pictures = os.path.join(d.home, "Pictures")
    notebook = d.start_with_notebook()
    d.open_note()
    insert_picture(d, make_picture(pictures, "red"))
    d.insert_notes(notebook, "Second")
    insert_picture(d, make_picture(pictures, "blue"))
    wait_until(lambda: len(notebook.resources()) >= 2, "both pictures stored")

    d.menu("File", "Print...")
    dialog = d.window("Print")
    d.screenshot("print-dialog")
    d.click(d.find("push button", "OK", within=dialog))
    target = os.path.join(d.home, "Documents", "Pictures.pdf")
    # The PDF printer asks for its file in a second window named as the first.
    d.type_into(d.find("text", "File name:"), target)
    d.key("Return")
    wait_until(lambda: os.path.exists(target) and len(pdf_images(target)) >= 2,
               "two pictures in the printed PDF", timeout=60)
    listed = pdf_images(target)
    check(len(listed) == 2, f"the PDF holds the two pictures only: {listed!r}")
    colours = image_colours(target, os.path.join(d.output, "pdf-images"))
    check(colours == [(1.0, 0.0, 0.0), (0.0, 0.0, 1.0)],
          f"the first note's picture is red and the second's blue: {colours!r}")
    d.exit_program()


run(journey)
