#!/usr/bin/env python3
"""Gives every source of a batch its own entry in the build's compile_commands.json.

  expand_compile_commands.py BUILD_DIR

CMake writes one entry per translation unit, and a batch (kestrin_batches) is one translation unit
that includes its files, so an editor or clang-tidy opening one of those files finds no command
for it. Each file of a batch compiles with its batch's command; this adds that command once per
file, naming the file and an object of its own, and keeps the batch's entry. Running it again on
an expanded file changes nothing, and the file is rewritten only when its text changes.
"""
import json
import os
import re
import sys

BATCH = re.compile(r"Batches/batch_\d+\.cpp$")
INCLUDE = re.compile(r'^#include "([^"]+)"\s*$')


def batch_files(batch):
    with open(batch, encoding="utf-8") as f:
        names = [m.group(1) for m in map(INCLUDE.match, f) if m]
    folder = os.path.dirname(batch)
    return [os.path.normpath(os.path.join(folder, name)) for name in names]


def entry_for(batch_entry, source):
    command = batch_entry["command"]
    batch = batch_entry["file"]
    # The object is named after the source, so no two entries claim one output.
    stem = os.path.splitext(os.path.basename(batch))[0]
    obj = re.search(r"(?:^|\s)-o\s+(\S+)", command)
    if obj:
        own = obj.group(1).replace(stem + ".cpp.o", os.path.basename(source) + ".o")
        command = command[:obj.start(1)] + own + command[obj.end(1):]
    if batch not in command:
        raise ValueError(f"the command for {batch} does not name it")
    return {"directory": batch_entry["directory"], "command": command.replace(batch, source),
            "file": source}


def expand(entries):
    named = {e["file"] for e in entries}
    added = []
    for e in entries:
        if BATCH.search(e["file"]) and os.path.isfile(e["file"]):
            for source in batch_files(e["file"]):
                if source not in named:
                    named.add(source)
                    added.append(entry_for(e, source))
    return entries + added


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path = os.path.join(sys.argv[1], "compile_commands.json")
    with open(path, encoding="utf-8") as f:
        before = f.read()
    text = json.dumps(expand(json.loads(before)), indent=2) + "\n"
    if text != before:
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
