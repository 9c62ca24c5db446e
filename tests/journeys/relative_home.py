#!/usr/bin/python3
"""Started with a relative HOME and no XDG folders, the program finds its folders below the
folder it starts in: the note editor's page shows (it stayed blank while the program spun),
typed words are stored, and File > Exit ends it."""

from journey import check, run, wait_until

WORDS = "Typed with a relative home"


def journey(d, args):
    d.past_first_start()
    for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        d.env.pop(key, None)
    # The program starts in the journey's home, so "." names it.
    d.env["HOME"] = "."
    d.start_kestrin()
    d.main_window()
    notebook = d.new_notebook("Journal")
    d.open_note()
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(" " + WORDS)
    wait_until(lambda: any(WORDS in c for c in notebook.contents().values()), "the words stored",
               timeout=30)
    check(WORDS in d.editor_text(), "the editor does not show the typed words")
    d.screenshot("relative-home")
    d.exit_program()


run(journey)
