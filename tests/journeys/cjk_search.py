#!/usr/bin/python3
"""A word of a script written without spaces is found by one of its characters: "東京タワー"
typed into a note, Tools > Global Search for "東" lists that note, "京東" does not, "東京" does;
after a restart "ワ" finds it too."""

from journey import clipboard, result_note_ids, run, wait_until

WORDS = "東京タワー"


def search(d, pane, words):
    """The words pasted over the search box's text, then Enter. Typing these characters through
    xdotool loses some (it lends each a spare key for a moment), and a person without an input
    method for them copies them from elsewhere."""
    box = d.find("text", "Search Notes", within=pane)
    with clipboard(d, "UTF8_STRING", words):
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
    with clipboard(d, "UTF8_STRING", WORDS):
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
    # As a person does, wait for the notebook to be back on the screen: a menu opened while
    # it reopens closes again.
    d.note_row("Note", timeout=60)
    wait_until(lambda: WORDS in d.editor_text(), "the note back in the editor", timeout=60)
    d.menu("Tools", "Global Search")
    pane = d.find("frame", "Global Search", within=d.main_window())
    search(d, pane, "ワ")
    shows(d, pane, "ワ", [note_id])
    d.screenshot("after-restart")
    d.exit_program()


run(journey)
