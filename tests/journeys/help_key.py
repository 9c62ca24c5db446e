#!/usr/bin/python3
"""F1 opens the help: pressed in the main window, the manual's page is handed to the desktop's
opener, and the program goes on."""

import os

from journey import run, wait_until

MANUAL = "https://www.kestrin.example/manual"


def opened(d):
    links = os.path.join(d.home, "opened-links.txt")
    return open(links).read().splitlines() if os.path.exists(links) else []


def journey(d, args):
    d.start_with_notebook()
    d.open_note()
    d.key("F1")
    wait_until(lambda: any(link.startswith(MANUAL) for link in opened(d)),
               "the manual opened by F1", timeout=20)
    d.exit_program()


run(journey)
