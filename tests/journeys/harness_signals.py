#!/usr/bin/python3
"""A journey that is itself ended, by SIGTERM as CTest's time-out ends it or by SIGINT as Ctrl+C
does, while the program shows a note, leaves nothing running: not the program, its browser
engine's helpers, the X server, the window manager or the buses."""

import argparse
import json
import os
import signal
import subprocess
import sys
import time

MARKER = "KESTRIN_JOURNEY_MARKER"


def inner(d, args):
    """The journey that is ended: the program with a note in its editor, then a wait."""
    d.start_with_notebook()
    d.open_note()
    d.editor()
    pids = [p.pid for p in d.processes] + [d.kestrin.pid]
    with open(os.environ[MARKER] + ".tmp", "w") as f:
        json.dump({"root": d.root, "pids": pids}, f)
    os.rename(os.environ[MARKER] + ".tmp", os.environ[MARKER])
    time.sleep(600)


def processes():
    """pid: (session id, environment, command line) of every process there is."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{name}/environ", "rb") as f:
                environment = f.read()
            with open(f"/proc/{name}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except (OSError, IndexError):
            continue
        if fields[0] == "Z":
            continue
        found[int(name)] = (int(fields[3]), environment, command)
    return found


def belonging(marker, root, sessions):
    """The processes the journey started, by their session or by the environment they got."""
    keys = (marker.encode(), root.encode())
    return {pid: command for pid, (sid, environment, command) in processes().items()
            if sid in sessions or any(key in environment for key in keys)}


def end_journey(program, output, number):
    name = signal.Signals(number).name
    marker = os.path.join(output, f"{name}.json")
    with open(os.path.join(output, f"{name}.log"), "ab") as log:
        journey = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--program", program, "--output",
             os.path.join(output, name)], env={**os.environ, MARKER: marker},
            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        deadline = time.monotonic() + 180
        while not os.path.exists(marker):
            if journey.poll() is not None or time.monotonic() > deadline:
                raise AssertionError(f"the journey did not reach the editor ({name}.log)")
            time.sleep(0.2)
        with open(marker) as f:
            started = json.load(f)
        sessions = set(started["pids"])
        running = belonging(marker, started["root"], sessions)
        print(f"{name}: {len(running)} processes before the signal", flush=True)
        for what in ("/kestrin", "KestrinCefHost", "Xvfb", "openbox", "dbus-daemon"):
            if not any(what in command for command in running.values()):
                raise AssertionError(f"no {what} seen to judge by: {sorted(running.values())}")

        os.kill(journey.pid, number)
        code = journey.wait(timeout=90)
        print(f"{name}: the journey ended with {code}", flush=True)
        deadline = time.monotonic() + 10
        left = belonging(marker, started["root"], sessions)
        while left and time.monotonic() < deadline:
            time.sleep(0.2)
            left = belonging(marker, started["root"], sessions)
        if left:
            raise AssertionError(f"still running after {name}: " +
                                 "; ".join(f"{pid} {c}" for pid, c in sorted(left.items())))
        if code != 128 + number:
            raise AssertionError(f"the journey ended with {code} after {name}")
        if os.path.exists(started["root"]):
            raise AssertionError(f"the journey's home {started['root']} is still there")
    finally:
        # Whatever failed, nothing of this test stays behind.
        if journey.poll() is None:
            os.killpg(journey.pid, signal.SIGKILL)
            journey.wait()
        if os.path.exists(marker):
            with open(marker) as f:
                started = json.load(f)
            for pid in belonging(marker, started["root"], set(started["pids"])):
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", required=True)
    args, _ = parser.parse_known_args()
    output = os.path.abspath(args.output)
    os.makedirs(output, exist_ok=True)
    for name in os.listdir(output):
        if name.endswith(".json"):
            os.remove(os.path.join(output, name))
    try:
        for number in (signal.SIGTERM, signal.SIGINT):
            end_journey(os.path.abspath(args.program), output, number)
    except AssertionError as error:
        print(f"FAILED: {error}", flush=True)
        sys.exit(1)
    print("journey passed", flush=True)


if __name__ == "__main__":
    if MARKER in os.environ:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from journey import run
        run(inner)
    else:
        main()
