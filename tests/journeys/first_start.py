#!/usr/bin/python3
"""First start in a fresh home: the welcome wizard, Skip Welcome, a new notebook by its name,
and a window that fits the screen."""

from journey import check, known_fault, run, wait_until


def journey(d, args):
    d.start_kestrin()
    d.skip_welcome()
    main = d.main_window()
    check(main.name == "Kestrin", f"the empty window is titled {main.name!r}")

    d.menu("File", "New Notebook...")
    dialog = d.window("New Notebook")
    field = d.find("text", "Name:", within=dialog)
    with known_fault("W113", "the New Notebook dialog's name field has the focus"):
        wait_until(lambda: field.focused, "the focus in the name field", timeout=3)
    if not field.focused:
        d.click(field)
    d.type("Journal")
    d.key("Return")
    main = d.window("Section 1 - Kestrin", timeout=60, contains=True)
    notebook = wait_until(lambda: d.notebook_path("Journal"), "the notebook file")
    check(d.notebook_path("Journal"), "the notebook file exists")
    d.screenshot("first-window")

    x, y, w, h = main.extents()
    width, height = d.size
    with known_fault("W113", "the first window fits the screen"):
        check(x >= 0 and y >= 0 and x + w <= width and y + h <= height,
              f"the window is at {x},{y} {w}x{h} on a {width}x{height} screen")
    d.exit_program()


run(journey)
