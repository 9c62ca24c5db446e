#!/usr/bin/python3
"""Benchmark of the real program: the CPU its main process uses at rest over 10 s with a notebook
open and a note shown (goal < 0.5 % of a core), its resident memory, empty and with the
notebook, and whether the main window's X window is still the one first shown once the note
editor's browser view is there (a window made anew shows black meanwhile). Not a test: it
prints figures.

    /usr/bin/python3 tests/journeys/program_bench.py --program build/app/kestrin --output /tmp/bench
"""

import os
import time

from journey import run

MEASURE_SECONDS = 10
SETTLE_SECONDS = 3
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold spaces; the fields after it are fixed.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def memory_mb(pid):
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "RssAnon", "RssFile", "RssShmem"):
                figures[key] = int(value.split()[0]) / 1024
    return figures


def children_rss_mb(pid):
    total = 0.0
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            if parent == pid:
                total += memory_mb(int(entry)).get("VmRSS", 0)
        except OSError:
            continue
    return total


def largest_mappings(pid, count=8):
    """The files (or anonymous memory) holding most of the resident set, in MB."""
    sizes = {}
    name = "[anonymous]"
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if not fields[0].endswith(":"):
                name = os.path.basename(fields[5]) if len(fields) > 5 else "[anonymous]"
            elif fields[0] == "Rss:":
                sizes[name] = sizes.get(name, 0) + int(fields[1]) / 1024
    ranked = sorted(sizes.items(), key=lambda item: -item[1])[:count]
    return ", ".join(f"{name} {size:.0f}" for name, size in ranked)


def print_memory(label, pid):
    figures = memory_mb(pid)
    parts = ", ".join(f"{key} {value:.0f} MB" for key, value in figures.items())
    print(f"memory {label}: {parts}; child processes RSS {children_rss_mb(pid):.0f} MB", flush=True)
    print(f"  largest parts (MB): {largest_mappings(pid)}", flush=True)


def idle_cpu(pid):
    before = cpu_seconds(pid)
    start = time.monotonic()
    time.sleep(MEASURE_SECONDS)
    used = cpu_seconds(pid) - before
    return 100.0 * used / (time.monotonic() - start)


def bench(d, args):
    d.past_first_start()
    d.start_kestrin()
    d.main_window()
    first_window = d.x_window("Kestrin")
    time.sleep(SETTLE_SECONDS)
    pid = d.kestrin.pid
    print_memory("empty program", pid)
    print(f"idle CPU without a notebook: {idle_cpu(pid):.2f} % of a core over {MEASURE_SECONDS} s",
          flush=True)
    d.new_notebook("Journal")
    d.open_note()
    d.editor()
    shown_window = d.x_window("Section 1 - Kestrin")
    print(f"main window's X window: {first_window} at start, {shown_window} with the note editor"
          f" ({'the same' if first_window == shown_window else 'made anew'})", flush=True)
    d.screenshot("note-shown")
    time.sleep(SETTLE_SECONDS)
    print_memory("notebook open", pid)
    print(f"idle CPU with a notebook open: {idle_cpu(pid):.2f} % of a core over {MEASURE_SECONDS} s"
          " (goal < 0.5 %)", flush=True)
    d.exit_program()


run(bench)
