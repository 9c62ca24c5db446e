#!/usr/bin/python3
"""The options dialog asks through the program's own dialogs: a statey's Change Icon... opens
the "Choose State" dialog rather than a bare picture list, and a pane's Font... opens the
program's Font dialog (with its Automatic colour) rather than the desktop's."""

from journey import check, run


def page(d, options, caption):
    # The list shows each caption after its picture's space.
    pages = d.find(None, "Pages", within=options)
    d.click(d.find("list item", caption, within=pages, contains=True))


def journey(d, args):
    d.past_first_start()
    d.start_kestrin()
    d.main_window()
    d.menu("Tools", "Options...")
    options = d.window("Options")

    page(d, options, "Customize Stateys")
    stateys = d.find(None, "Stateys", within=options)
    d.click(d.find("list item", within=stateys))
    d.click(d.find("push button", "Change Icon...", within=options))
    chooser = d.window("Choose State")
    d.screenshot("choose-state")
    d.click(d.find("push button", "Cancel", within=chooser))
    d.window_closed("Choose State")

    page(d, options, "Display")
    d.click(d.find("push button", "Font...", within=options))
    font = d.window("Font")
    d.screenshot("font")
    check(d.find("push button", "Automatic", within=font).showing,
          "the program's Font dialog shows the automatic colour")
    d.click(d.find("push button", "Cancel", within=font))
    d.window_closed("Font")

    d.click(d.find("push button", "Cancel", within=options))
    d.window_closed("Options")
    d.exit_program()


run(journey)
