#!/usr/bin/python3
"""A notebook closed and opened again, and the program started again, each come back with the
note shown last ready for typing: the keys typed at once, with no click, go into its text where
the caret was left."""

import time

from journey import run, wait_until

BEFORE = "Written before"
AFTER = "closing"
CARET = len(BEFORE) + 1


def plain(text):
    return (text or "").replace("\xa0", " ")


def caret_in_words(d, notebook):
    """Two words typed, the caret put back between them, and the caret's place stored."""
    d.click(d.editor())
    d.type(f"{BEFORE} {AFTER}")
    d.key("ctrl+Home", *["Right"] * CARET)
    wait_until(lambda: f"{BEFORE} {AFTER}" in plain(notebook.text_of("Second")), "the words stored")
    # The page reports where its caret rests once it has rested a moment.
    time.sleep(1.5)


def types_at_caret(d, notebook, word, expected, when):
    wait_until(lambda: d.note_row("Second").has_state("selected"), f"'Second' shown {when}",
               timeout=30)
    d.editor()
    d.type(word)
    try:
        wait_until(lambda: expected in plain(notebook.text_of("Second")),
                   f"{word!r} typed at the caret {when}", timeout=15)
    except AssertionError as error:
        d.screenshot(f"typed-{when.replace(' ', '-')}")
        raise AssertionError(f"{error}; 'Second' holds {plain(notebook.text_of('Second'))!r}") from None
    d.screenshot(f"typed-{when.replace(' ', '-')}")


def reopen(d, notebook):
    d.menu("File", "Open Notebook...")
    chooser = d.window("Open")
    d.type_into(d.find("text", "File name:", within=chooser), notebook.path)
    d.key("Return")
    d.window("Section 1 - Kestrin", timeout=60, contains=True)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Second")
    d.click(d.note_row("Second"))
    caret_in_words(d, notebook)

    d.menu("File", "Close Notebook")
    wait_until(lambda: d.main_window().name == "Kestrin", "the notebook closed")
    reopen(d, notebook)
    types_at_caret(d, notebook, "again ", f"{BEFORE} again {AFTER}", "after reopening")

    d.exit_program()
    d.start_kestrin()
    d.window("Section 1 - Kestrin", timeout=60, contains=True)
    types_at_caret(d, notebook, "later ", f"{BEFORE} again later {AFTER}", "after a restart")
    d.exit_program()


run(journey)
