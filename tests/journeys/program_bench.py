#!/usr/bin/python3
"""Benchmark of the real program at rest: the CPU its main process uses over 10 s with a notebook
open and a note shown (goal < 0.5 % of a core), and its resident memory, empty and with the
notebook. Not a test: it prints figures.

    /usr/bin/python3 tests/journeys/idle_bench.py --program build/app/kestrin --output /tmp/idle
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


def print_memory(label, pid):
    figures = memory_mb(pid)
    parts = ", ".join(f"{key} {value:.0f} MB" for key, value in figures.items())
    print(f"memory {label}: {parts}; child processes RSS {children_rss_mb(pid):.0f} MB", flush=True)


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
    time.sleep(SETTLE_SECONDS)
    pid = d.kestrin.pid
    print_memory("empty program", pid)
    print(f"idle CPU without a notebook: {idle_cpu(pid):.2f} % of a core over {MEASURE_SECONDS} s",
          flush=True)
    d.new_notebook("Journal")
    d.open_note()
    d.editor()
    time.sleep(SETTLE_SECONDS)
    print_memory("notebook open", pid)
    print(f"idle CPU with a notebook open: {idle_cpu(pid):.2f} % of a core over {MEASURE_SECONDS} s"
          " (goal < 0.5 %)", flush=True)
    d.exit_program()


run(bench)
