#!/usr/bin/python3
"""A search of more words than a search reads: the search pane says the limit in its own message,
not that the query holds no words."""

from journey import check, run, wait_until

LIMIT = 256
MESSAGE = f"A search reads at most {LIMIT} words"


def info_texts(d, pane):
    return [label.name or "" for label in d.find_all("label", None, within=pane)]


def journey(d, args):
    d.start_with_notebook()
    pane = d.global_search(" ".join(["w"] * 300))
    said = wait_until(lambda: [t for t in info_texts(d, pane) if t.startswith(MESSAGE)],
                      f"the pane saying {MESSAGE!r}")
    check(not any("at least one search term" in t for t in info_texts(d, pane)),
          f"the pane says the query holds no words: {info_texts(d, pane)!r}")
    d.screenshot("limit")
    print(f"the pane says {said[0]!r}")
    d.exit_program()


run(journey)
