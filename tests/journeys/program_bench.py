#!/usr/bin/python3
"""Benchmark of the real program: the CPU its main process uses at rest over 10 s with a notebook
open and a note shown (goal < 0.5 % of a core); its resident memory, the main process's and its
child processes' (the browser engine's) apart, empty, with a new notebook and with one of
100,000 notes, in twenty sections and in one (whose outline reads only the rows it shows); and
whether the main window's X window is still the one first shown once the note editor's browser
view is there (a window made anew shows black meanwhile). Not a test: it prints figures.

    /usr/bin/python3 tests/journeys/program_bench.py --program build/app/kestrin --output /tmp/bench
"""

import os
import subprocess
import time

from journey import check, cpu_seconds, descendants, process_kind, run, wait_until

MEASURE_SECONDS = 10
SETTLE_SECONDS = 3
LARGE_NOTES = 100_000
LARGE_NOTEBOOK_MAKER = os.path.join("info", "search", "goto_search_bench")
OUTLINE_NOTEBOOK_MAKER = os.path.join("panes", "large_outline_notebook")


def memory_mb(pid):
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "RssAnon", "RssFile", "RssShmem"):
                figures[key] = int(value.split()[0]) / 1024
    return figures


def proportional_mb(pid):
    """The process's share of its resident pages: a page shared by n processes counts 1/n."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024
    return 0.0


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
    """The main process's resident memory (and its peak), its child processes' apart, and the
    total; the proportional total counts the pages the processes share once."""
    main = memory_mb(pid)
    children = []
    for child in descendants(pid):
        try:
            children.append((process_kind(child), memory_mb(child).get("VmRSS", 0),
                             proportional_mb(child)))
        except OSError:
            continue
    children_rss = sum(rss for _, rss, _ in children)
    children_pss = sum(pss for _, _, pss in children)
    print(f"memory {label}:", flush=True)
    print(f"  main process: RSS {main['VmRSS']:.0f} MB, peak {main['VmHWM']:.0f} MB (anonymous"
          f" {main['RssAnon']:.0f}, files {main['RssFile']:.0f}, shared {main['RssShmem']:.0f});"
          f" proportional {proportional_mb(pid):.0f} MB", flush=True)
    print(f"  largest parts of the main process (MB): {largest_mappings(pid)}", flush=True)
    kinds = ", ".join(f"{kind} {rss:.0f}" for kind, rss, _ in children)
    print(f"  {len(children)} child processes: RSS {children_rss:.0f} MB ({kinds}),"
          f" proportional {children_pss:.0f} MB", flush=True)
    print(f"  total: RSS {main['VmRSS'] + children_rss:.0f} MB, proportional"
          f" {proportional_mb(pid) + children_pss:.0f} MB", flush=True)


def idle_cpu(pid):
    before = cpu_seconds(pid)
    start = time.monotonic()
    time.sleep(MEASURE_SECONDS)
    used = cpu_seconds(pid) - before
    return 100.0 * used / (time.monotonic() - start)


def make_large_notebook(d):
    """The search pane's bench tool makes it: notes with a paragraph each, in twenty sections."""
    path = os.path.join(d.home, "Documents", "Large.knb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    maker = os.path.join(os.path.dirname(d.program), LARGE_NOTEBOOK_MAKER)
    made = subprocess.run([maker, str(LARGE_NOTES), f"--notebook={path}"], capture_output=True,
                          timeout=600, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    check(made.returncode == 0 and os.path.exists(path),
          f"the large notebook made: {made.stderr[-300:]!r}")
    return path


def make_outline_notebook(d):
    """The outline bench's notebook: one section of 100,000 notes, 20 of them top-level."""
    path = os.path.join(d.home, "Documents", "Outline.knb")
    maker = os.path.join(os.path.dirname(d.program), OUTLINE_NOTEBOOK_MAKER)
    made = subprocess.run([maker, path], capture_output=True, timeout=600)
    check(made.returncode == 0 and os.path.exists(path),
          f"the outline notebook made: {made.stderr[-300:]!r}")
    return path


def large_notebook_memory(d, path, label):
    """The notebook opened alone at the start, a note shown, measured once it has settled."""
    d.write_settings({"ShowWelcome": False, "FirstRun8": False, "EmptyWorkspaceOnStart": True})
    d.start_kestrin(path)
    wait_until(lambda: d.main_window().name != "Kestrin", "the large notebook open", timeout=120)
    d.editor(timeout=120)
    d.screenshot(os.path.splitext(os.path.basename(path))[0].lower())
    time.sleep(SETTLE_SECONDS)
    print_memory(label, d.kestrin.pid)
    d.exit_program()


def bench(d, args):
    large = make_large_notebook(d)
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
    print_memory("a new notebook open, its note shown", pid)
    print(f"idle CPU with a notebook open: {idle_cpu(pid):.2f} % of a core over {MEASURE_SECONDS} s"
          " (goal < 0.5 %)", flush=True)
    d.exit_program()

    # Each large notebook alone, without the one opened before.
    large_notebook_memory(d, large, f"the {LARGE_NOTES:,}-note notebook of twenty sections open,"
                                    " a note shown (goal: peak ≤ 200 MB)")
    large_notebook_memory(d, make_outline_notebook(d),
                          f"the {LARGE_NOTES:,}-note notebook of one section open, a note shown"
                          " (goal: main process resident ≤ 203 MB)")


run(bench)
