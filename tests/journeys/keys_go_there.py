#!/usr/bin/python3
"""Keys typed at once after a command that opens a pane or a field for typing land there,
whichever road opened it: Global Search by its menu entry, its key and its toolbar button takes
the query in its box; Enter on a new note's title hands the keys to its text; F6 from the tag
strip to the note editor gives the text the caret; Insert > Comment and Insert > Reminder start
editing the value in the Attributes pane. Nothing typed makes a stray note or goes into another
note. Each road is one run (--road)."""

from journey import check, run, wait_until

QUERY = "apples"
BODY = "Typed at once after the title"


def search_box(d):
    pane = d.find("frame", "Global Search", within=d.main_window())
    return d.find("text", "Search Notes", within=pane)


def query_in_search_box(d, notebook, open_search):
    before = sorted(notebook.titles())
    open_search()
    d.type(QUERY)
    d.key("Return")
    box = search_box(d)
    wait_until(lambda: box.focused and QUERY in (box.text() or ""),
               f"the query in the focused search box: {box.text()!r}", timeout=10)
    check(sorted(notebook.titles()) == before,
          f"the typed query made notes: {sorted(notebook.titles())} after {before}")


def toolbar_search(d):
    main = d.main_window()
    buttons = [b for b in d.find_all("push button", "Global Search", within=main)
               if b.extents()[2] > 0]
    check(buttons, "the Global Search button on the toolbar")
    d.click(buttons[0])


def body_after_title(d, notebook):
    d.key("ctrl+n")
    d.type("Second")
    d.key("Return")
    d.type(BODY)
    wait_until(lambda: BODY in (notebook.text_of("Second") or ""),
               f"the body stored in the new note: {notebook.text_of('Second')!r}", timeout=30)
    check(BODY not in (notebook.text_of("Note") or ""), "the body went into another note")


def f6_to_the_text(d, notebook):
    d.click(d.note_row("Note"))
    d.key("F6")
    main = d.main_window()
    wait_until(lambda: any(s.focused for s in d.find_all("text", "Tags", within=main)),
               "the keys in the tag strip after F6")
    d.key("F6")
    d.type(BODY)
    wait_until(lambda: BODY in (notebook.text_of("Note") or ""),
               f"the words typed after F6 stored in the note: {notebook.text_of('Note')!r}",
               timeout=30)


def comment_typed(d, notebook):
    d.click(d.note_row("Note"))
    d.menu("Insert", "Comment")
    d.type("A comment typed at once")
    d.key("Return")
    note_id = notebook.note_id_by_title("Note")
    wait_until(lambda: [r for r in notebook._system_text("Comment")
                        if r[0] == note_id and r[1] == "A comment typed at once"],
               f"the comment stored: {notebook._system_text('Comment')}", timeout=10)


def reminder_editor(d, notebook):
    d.click(d.note_row("Note"))
    d.menu("Insert", "Reminder")
    pane = d.attributes_pane()
    # The date editor opens in the pane and has the keys: no click is needed.
    wait_until(lambda: not pane.focused and any(
        a.focused for a in d.find_all(None, None, within=pane) if a is not pane),
        "the reminder's date editor open with the keys", timeout=10)
    d.key("Return")
    note_id = notebook.note_id_by_title("Note")
    wait_until(lambda: notebook.query(
        "SELECT v.note_id FROM attribute_value v JOIN attribute a ON a.id = v.attribute_id "
        "WHERE a.title = 'Reminder At' AND v.note_id = ?", (note_id,)),
        "the reminder stored", timeout=10)


ROADS = {
    "search-menu": lambda d, n: query_in_search_box(
        d, n, lambda: d.menu("View", "Panes", "Global Search")),
    "search-key": lambda d, n: query_in_search_box(d, n, lambda: d.key("ctrl+shift+f")),
    "search-toolbar": lambda d, n: query_in_search_box(d, n, lambda: toolbar_search(d)),
    "new-note-text": body_after_title,
    "f6-text": f6_to_the_text,
    "comment": comment_typed,
    "reminder": reminder_editor,
}


def arguments(parser):
    parser.add_argument("--road", choices=sorted(ROADS), required=True)


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    d.editor()
    ROADS[args.road](d, notebook)
    d.screenshot(args.road)
    d.exit_program()


run(journey, arguments)
