#!/usr/bin/python3
"""Words typed into a long note (about 200 KB) are found by Tools > Global Search once the note
is stored, at its end and at its start, and still after a restart; a word the note never held
finds nothing."""

import time

from journey import check, result_note_ids, run, wait_until

PARAGRAPHS = 2000
AT_END = "pangolin"
AT_START = "wombat"
NEVER = "okapi"


def found(d, word):
    """The ids of the notes a global search for the word lists: the search box's text replaced
    with the word, as a person selects it all and types over it."""
    d.menu("Tools", "Global Search")
    pane = d.find("frame", "Global Search", within=d.main_window())
    d.click(d.find("text", "Search Notes", within=pane))
    d.key("ctrl+a")
    d.type(word)
    d.key("Return")
    # The list fills after the search; a search that finds nothing says so instead.
    time.sleep(1)
    if d.find_all(None, "No matching notes found..", within=pane):
        return []
    return result_note_ids(d.find("tree", "Search Results", within=pane))


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.paste_long_note(notebook, PARAGRAPHS)
    note_id = notebook.note_id_by_title("Note")
    for where, word in (("ctrl+End", AT_END), ("ctrl+Home", AT_START)):
        d.click(d.editor())
        d.key(where)
        d.type(f" {word} ")
        wait_until(lambda: word in (notebook.content_of("Note") or ""), f"{word!r} stored",
                   timeout=20)
        shown = wait_until(lambda: found(d, word), f"a note found for {word!r}", timeout=30)
        check(shown == [note_id], f"the search for {word!r} shows {shown!r}, not the long note")
    d.screenshot("found")
    nothing = found(d, NEVER)
    check(nothing == [], f"a search for {NEVER!r} shows {nothing!r}")
    d.exit_program()

    d.start_kestrin()
    d.main_window()
    d.open_note()
    for word in (AT_END, AT_START):
        shown = wait_until(lambda: found(d, word), f"a note found for {word!r} after a restart",
                           timeout=30)
        check(shown == [note_id], f"after a restart the search for {word!r} shows {shown!r}")
    d.exit_program()


run(journey)
