#!/usr/bin/env python3
"""Fails when RegisterProgram or ARCHITECTURE.md disagrees with the build's order of the layers.

  layer_order.py ROOT

The order is written once, in the build's folder lists: kestrin_core_folders in
core/CMakeLists.txt and kestrin_app_folders in app/CMakeLists.txt, bottom up; inside a folder of
the program, the order in which its CMakeLists.txt adds its sub-folders and its own library.
RegisterProgram (app/program_registration.cpp) must call each folder's Register... function in
that order, since start-up runs the folders' steps as added and shut-down in reverse.
ARCHITECTURE.md's list of the core's folders must be the core's list, and its folders of the
program, in its table and the paragraph after it, must name every folder in the program's order.
"""
import os
import re
import sys

SET_LIST = r'set\(\s*{}\s+([^)]*)\)'
FOLDER_ENTRY = re.compile(r'add_subdirectory\(\s*([\w/]+)\s*\)|kestrin_app_folder\(\s*([\w/]+)')
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+/[^"]+)"', re.MULTILINE)
REGISTER_DECLARATION = re.compile(r'\bvoid\s+(Register\w+)\s*\(\s*ProgramRegistry\s*&')
REGISTER_PROGRAM = re.compile(r'void\s+RegisterProgram\s*\([^)]*\)\s*\{(.*?)\n\}', re.DOTALL)
REGISTER_CALL = re.compile(r'\b(Register\w+)\s*\(\s*registry\s*\)')
QUOTED = re.compile(r'`([^`]+)`')


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def without_comments(cmake_text):
    return re.sub(r'#[^\n]*', '', cmake_text)


def cmake_list(path, name):
    """The items of `set(name ...)` in the CMake file at path."""
    match = re.search(SET_LIST.format(re.escape(name)), without_comments(read(path)))
    if match is None:
        raise ValueError(f"{path} sets no {name}")
    return match.group(1).split()


def core_folders(root):
    return cmake_list(os.path.join(root, "core", "CMakeLists.txt"), "kestrin_core_folders")


def app_folders(root):
    return cmake_list(os.path.join(root, "app", "CMakeLists.txt"), "kestrin_app_folders")


def folder_entries(root, folder):
    """A program folder's sub-folders and its own library, in the order its CMakeLists adds them."""
    path = os.path.join(root, "app", folder, "CMakeLists.txt")
    if not os.path.exists(path):
        return [folder]
    entries = []
    for sub, library in FOLDER_ENTRY.findall(without_comments(read(path))):
        entries.append(f"{folder}/{sub}" if sub else library)
    return entries


def check_registration(root, source, order):
    """Errors of RegisterProgram in source against the program's folder order."""
    owners = {}
    for include in QUOTED_INCLUDE.findall(source):
        header = os.path.join(root, "app", include)
        if os.path.exists(header):
            for name in REGISTER_DECLARATION.findall(read(header)):
                owners[name] = os.path.dirname(include)
    body = REGISTER_PROGRAM.search(source)
    if body is None:
        return ["program_registration.cpp: no RegisterProgram body"]
    errors = []
    entries = {}
    highest = None
    for name in REGISTER_CALL.findall(body.group(1)):
        folder = owners.get(name)
        if folder is None:
            errors.append(f"RegisterProgram: {name} is declared in none of its included headers")
            continue
        top = folder.split("/")[0]
        if top not in order:
            errors.append(f"RegisterProgram: {name} is in {folder}, not a folder of the build")
            continue
        entries.setdefault(top, folder_entries(root, top))
        inner = entries[top].index(folder) if folder in entries[top] else 0
        rank = (order.index(top), inner)
        if highest is not None and rank < highest[0]:
            errors.append(f"RegisterProgram: {name} ({folder}) comes after {highest[1]} "
                          f"({highest[2]}), which the build puts above it")
        else:
            highest = (rank, name, folder)
    return errors


def layers_section(text):
    match = re.search(r'^## Layers\n(.*?)(?=^## )', text, re.MULTILINE | re.DOTALL)
    return match.group(1) if match else ""


def check_architecture(text, core, app):
    """Errors of ARCHITECTURE.md's lists of folders against the build's."""
    section = layers_section(text)
    errors = []
    listing = re.search(r'\*\*Core\*\*[^:]*:(.*?)\.\s', section, re.DOTALL)
    named = QUOTED.findall(listing.group(1)) if listing else []
    if named != core:
        errors.append(f"ARCHITECTURE.md: the core's folders read {' '.join(named)}; "
                      f"the build's are {' '.join(core)}")
    names = []
    for line in section.splitlines():
        if line.startswith("| `"):
            names += QUOTED.findall(line.split("|")[1])
    above = re.search(r'^Above them:(.*?)(?:\n\n|\Z)', section, re.MULTILINE | re.DOTALL)
    if above:
        # Files such as app/main.cpp are named there too; only folders count.
        names += [name for name in QUOTED.findall(above.group(1)) if "." not in name]
    highest = None
    seen = set()
    for name in names:
        top = name.split("/")[0]
        if top not in app:
            errors.append(f"ARCHITECTURE.md: '{name}' is not a folder of the program's build")
            continue
        seen.add(top)
        if highest is not None and app.index(top) < app.index(highest):
            errors.append(f"ARCHITECTURE.md: '{name}' comes after '{highest}', "
                          f"which the build puts above it")
        else:
            highest = top
    for folder in app:
        if folder not in seen:
            errors.append(f"ARCHITECTURE.md: the program's folder '{folder}' is not named")
    return errors


def check(root):
    app = app_folders(root)
    errors = check_registration(root, read(os.path.join(root, "app", "program_registration.cpp")),
                                app)
    errors += check_architecture(read(os.path.join(root, "ARCHITECTURE.md")), core_folders(root),
                                 app)
    return errors


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    errors = check(argv[1])
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} disagreement(s) with the build's order of the layers")
        return 1
    print("layer order: RegisterProgram and ARCHITECTURE.md follow the build's folder lists")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
