#!/usr/bin/python3
"""A word of a script written without spaces is found by one of its characters: "東京タワー"
typed into a note, Tools > Global Search for "東" lists that note, "京東" does not, "東京" does;
after a restart "ワ" finds it too."""

import contextlib
import subprocess

from journey import run, wait_until, _end_process

WORDS = "東京タワー"


def result_note_ids(results):
    """The ids of the notes the results list shows, from the note links of its rows."""
    table = results.obj.queryTable()
    ids = []
    for row in range(table.nRows):
        for column in range(table.nColumns):
            _, _, query = (table.getAccessibleAt(row, column).name or "").partition("?note-id=")
            if query:
                ids.append(query.split("&")[0])
    return ids


@contextlib.contextmanager
def clipboard(d, text):
    """Another program holding the text on the clipboard for as long as the block runs. Typing
    these characters through xdotool loses some (it lends each a spare key for a moment), and a
    person without an input method for them copies them from elsewhere."""
    owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"],
                             env=d.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    owner.stdin.write(text.encode())
    owner.stdin.close()
    try:
        wait_until(lambda: subprocess.run(
            ["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"], env=d.env,
            capture_output=True, text=True, timeout=10).stdout == text,
            f"{text!r} on the clipboard")
        yield
    finally:
        _end_process(owner, grace=5)


def search(d, pane, words):
    """The words pasted over the search box's text, then Enter."""
    box = d.find("text", "Search Notes", within=pane)
    with clipboard(d, words):
        d.click(box)
        d.key("ctrl+a")
        d.key("ctrl+v")
        wait_until(lambda: box.text() == words, f"{words!r} in the search box")
    d.key("Return")


def shows(d, pane, words, expected):
    """Waits for the results to list exactly the expected note ids."""
    results = d.find("tree", "Search Results", within=pane)
    wait_until(lambda: result_note_ids(results) == expected,
               f"the results of {words!r} to be {expected!r}")


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.click(d.editor())
    with clipboard(d, WORDS):
        d.key("ctrl+v")
        wait_until(lambda: WORDS in d.editor_text(), "the pasted text on the screen")
    wait_until(lambda: WORDS in (notebook.text_of("Note") or ""), "the text in the notebook",
               timeout=20)
    note_id = notebook.note_id_by_title("Note")

    d.menu("Tools", "Global Search")
    pane = d.find("frame", "Global Search", within=d.main_window())
    search(d, pane, "東")
    d.find("label", "1 note found", within=pane)
    shows(d, pane, "東", [note_id])
    d.screenshot("one-character")
    # The characters of a word are found side by side and in their order only.
    search(d, pane, "京東")
    d.find("label", "No matching notes found..", within=pane)
    search(d, pane, "東京")
    shows(d, pane, "東京", [note_id])
    d.exit_program()

    d.start_kestrin()
    d.main_window()
    d.menu("Tools", "Global Search")
    pane = d.find("frame", "Global Search", within=d.main_window())
    search(d, pane, "ワ")
    shows(d, pane, "ワ", [note_id])
    d.screenshot("after-restart")
    d.exit_program()


run(journey)
