#!/usr/bin/python3
"""Global Search in all notebooks: a closed notebook of the notebooks folder is searched too, its
hit shows the note with an excerpt of the words around the one searched for, and searching leaves
the closed notebook's file as it was."""

import os

from journey import check, result_note_ids, run, wait_until

WORD = "pangolin"
TEXT = f"On the last morning of the trip we saw a {WORD} at the zoo, curled up asleep."
SCOPE = "In All Notebooks"
EXCERPT = f"saw a {WORD} at the zoo"


def journey(d, args):
    archive = d.start_with_notebook("Archive")
    folder = os.path.join(d.home, "Trip")
    os.makedirs(folder)
    with open(os.path.join(folder, "Holiday.txt"), "w", encoding="utf-8") as f:
        f.write(TEXT)
    d.import_folder(folder)
    found_id = wait_until(lambda: archive.note_id_by_title("Holiday.txt"), "the imported note")
    d.menu("File", "Close Notebook")
    wait_until(lambda: d.main_window().name == "Kestrin", "the archive closed")
    with open(archive.path, "rb") as f:
        stored = f.read()
    d.new_notebook("Journal")

    pane = d.global_search(WORD)
    d.click(d.find("combo box", "Search In", within=pane))
    d.click(d.find(None, SCOPE))
    results = d.find("tree", "Search Results", within=pane)
    shown = wait_until(lambda: result_note_ids(results), "a note in the search results")
    check(shown == [found_id], f"the search shows the notes {shown!r}, not only {found_id}")
    excerpts = d.find_all("table cell", EXCERPT, within=results, showing=False, contains=True)
    check(excerpts, f"the hit shows no excerpt with {EXCERPT!r}")
    d.screenshot("closed notebook's hit")
    d.exit_program()
    with open(archive.path, "rb") as f:
        check(f.read() == stored, "searching the closed notebook changed its file")


run(journey)
