#!/usr/bin/python3
"""A note tagged in its tag strip ("Click to add tag..", a tag typed, Enter), then a new note
made at once and its title typed: by Insert > Note, by Ctrl+N, by the toolbar's New Note with a
tag still being typed, after a tag taken off with Backspace and after Esc. Each time the new note
is made, selected and titled as typed; the tagged note's text stays empty and its tags are the
ones given, in the file too."""

from journey import check, run, wait_until


def new_note(d, how):
    if how == "Insert > Note":
        d.menu("Insert", "Note")
    elif how == "Ctrl+N":
        d.key("ctrl+n")
    else:
        bar = d.find("tool bar", "Standard", within=d.main_window())
        d.click(d.find("push button", "New Note", within=bar))


# What is done in the strip, the way the new note is made, its title, and the tags the first
# note then carries.
STEPS = (
    (["urgent", "Return"], "Insert > Note", "Plain one", ["urgent"]),
    (["later", "Return"], "Ctrl+N", "Plain two", ["later", "urgent"]),
    # Typed and not ended: the tag still goes to the note whose strip it was typed in.
    (["draft"], "toolbar", "Plain three", ["draft", "later", "urgent"]),
    (["BackSpace"], "Insert > Note", "Plain four", ["draft", "later"]),
    (["gone", "Escape"], "Insert > Note", "Plain five", ["draft", "later"]),
)


def journey(d, args):
    notebook = d.start_with_notebook()
    titles = []
    for keys, how, title, tags in STEPS:
        d.click(d.note_row("Note"))
        d.click_tag_strip()
        for key in keys:
            if key in ("Return", "BackSpace", "Escape"):
                d.key(key)
            else:
                d.type(key)
        if keys[-1] == "Return":
            wait_until(lambda: notebook.tags_of("Note") == tags, f"the note tagged {tags!r}",
                       timeout=10)
        new_note(d, how)
        d.type(title)
        d.key("Return")
        wait_until(lambda: title in notebook.titles(), f"{title!r} made by {how} and stored",
                   timeout=10)
        wait_until(lambda: d.note_row(title).has_state("selected"), f"{title!r} selected")
        titles.append(title)
        check(notebook.tags_of("Note") == tags,
              f"after {how} the note carries {notebook.tags_of('Note')!r}, not {tags!r}")
        typed_in = [t for t in titles if t in (notebook.text_of("Note") or "")]
        check(not typed_in, f"{typed_in!r} went into the tagged note's text")
    d.screenshot("made")
    d.exit_program()

    check(set(titles) <= set(notebook.titles()), f"the notebook holds {notebook.titles()!r}")
    check(notebook.tags_of("Note") == STEPS[-1][3], f"the note keeps {notebook.tags_of('Note')!r}")
    check(not (notebook.text_of("Note") or "").strip(),
          f"the tagged note holds the text {notebook.text_of('Note')!r}")
    untagged = [t for t in titles if notebook.tags_of(t)]
    check(not untagged, f"the new notes {untagged!r} carry tags")


run(journey)
