#!/usr/bin/python3
"""A note left by a click at once after its last words keeps the caret of its last key: typed
into "Note" in two bursts, the second followed at once by a click on another note, that note
deleted so that the outline picks "Note" again, the notebook closed and opened again, and words
typed at once: they land after the last burst, not in the middle of the text where the caret was
half a second before."""

import time

from journey import check, run, wait_until

FIRST, SECOND, THIRD = "first words", "second words", "third words"


def journey(d, args):
    notebook = d.start_with_notebook()
    d.insert_notes(notebook, "Other")
    d.click(d.note_row("Note"))
    wait_until(lambda: "Note - " in d.main_window().name, "the note shown")
    d.click(d.editor())
    d.key("ctrl+End")
    d.type(FIRST)
    # The caret's place is reported once typing rests; the second burst leaves no rest.
    time.sleep(1.5)
    place = d.note_row("Other").center()
    d.xdotool("type", "--delay", 40, "--", " " + SECOND)
    d.xdotool("mousemove", *place, "click", 1)
    wait_until(lambda: f"{FIRST} {SECOND}" in (notebook.text_of("Note") or ""),
               "both bursts stored", timeout=10)
    # The other note goes to the trash, and the outline picks "Note" again.
    wait_until(lambda: "Other - " in d.main_window().name, "the other note shown")
    d.key("Delete")
    question = d.window("Kestrin")
    d.click(d.find("push button", "Move to Trash", within=question))
    wait_until(lambda: "Note - " in d.main_window().name, "the note shown again")

    d.menu("File", "Close Notebook")
    wait_until(lambda: d.main_window().name == "Kestrin", "the notebook closed", timeout=60)
    d.menu("File", "Open Notebook...")
    dialog = wait_until(lambda: next((w for w in d.windows() if w.showing and w.role in (
        "dialog", "frame") and d.find_all("text", "File name:", within=w)), None), "the file dialog")
    d.type_into(d.find("text", "File name:", within=dialog), notebook.path)
    time.sleep(0.5)
    d.key("Return")
    wait_until(lambda: "Note - Section 1" in d.main_window(timeout=60).name, "the note shown",
               timeout=60)
    wait_until(lambda: d.editor_text().strip().endswith(SECOND), "the note's text shown")
    d.type(" " + THIRD)
    wait_until(lambda: THIRD in (notebook.text_of("Note") or ""), "the third burst stored",
               timeout=10)
    d.screenshot("reopened")
    text = " ".join(notebook.text_of("Note").split())
    check(text.endswith(f"{FIRST} {SECOND} {THIRD}"),
          f"the words typed after the reopen landed before the last burst: {text!r}")
    d.exit_program()


run(journey)
