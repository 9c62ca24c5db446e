#!/usr/bin/python3
"""Benchmark of the program at rest: the processor time of all its processes (the main one and
the browser engine's) over 30 s, with no notebook, and with a notebook open and the caret in a
note, then with the window minimised (goal: all together at most 0.2 % of a core). Not a test:
it prints figures.

    /usr/bin/python3 tests/journeys/idle_cpu_bench.py --program build/app/kestrin --output /tmp/idle
"""

import time

from journey import cpu_seconds, descendants, process_kind, run

MEASURE_SECONDS = 30
# The engine's caret and the desktop's stop blinking a few seconds after the last key.
SETTLE_SECONDS = 15


def usage(pid):
    """Each process's processor time so far, by pid, with its kind."""
    figures = {}
    for each in [pid] + descendants(pid):
        try:
            figures[each] = (process_kind(each) if each != pid else "main", cpu_seconds(each))
        except OSError:
            continue
    return figures


def measure(label, pid):
    before = usage(pid)
    start = time.monotonic()
    time.sleep(MEASURE_SECONDS)
    after = usage(pid)
    elapsed = time.monotonic() - start
    kinds = {}
    for each, (kind, used) in after.items():
        kinds[kind] = kinds.get(kind, 0.0) + used - before.get(each, (kind, 0.0))[1]
    total = sum(kinds.values())
    parts = ", ".join(f"{kind} {100 * used / elapsed:.2f}" for kind, used in sorted(kinds.items()))
    print(f"idle CPU {label}: {100 * total / elapsed:.2f} % of a core over {elapsed:.0f} s"
          f" ({parts}) (goal: at most 0.2 %)", flush=True)


def bench(d, args):
    d.past_first_start()
    d.start_kestrin()
    d.main_window()
    time.sleep(SETTLE_SECONDS)
    measure("without a notebook", d.kestrin.pid)
    d.new_notebook("Journal")
    d.open_note()
    d.click(d.editor())
    d.type("a few words")
    time.sleep(SETTLE_SECONDS)
    measure("with the caret in a note", d.kestrin.pid)
    d.xdotool("search", "--name", "Section 1 - Kestrin", "windowminimize")
    time.sleep(SETTLE_SECONDS)
    measure("minimised", d.kestrin.pid)
    d.xdotool("search", "--name", "Section 1 - Kestrin", "windowactivate")
    d.exit_program()


run(bench)
