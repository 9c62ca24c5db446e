#!/usr/bin/env python3
"""Fails when a file includes a folder that its folder's CMakeLists.txt does not allow.

Every folder of core/ and app/ names the folders its files may include in one line,
kestrin_may_include(a b c). A folder may name only folders below it in the deliverable's order
(and the program may name only the core's api and markup printer). Includes are written "folder/file.h": a
folder of the tree named as <folder/file.h>, or any include by a path with "..", is refused too.
A test may also include the shared fixtures (test_support*.h) of any folder: the test binaries
link the whole library, and the fixtures open notebooks through the entity manager on top.

The core's order is the build's kestrin_core_folders, passed as --core; the program's is read
from app/CMakeLists.txt's kestrin_app_folders, since the check is set up before app/ is.
"""
import argparse
import os
import re
import sys

from layer_order import app_folders

INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]*)"|<([^>]*)>)', re.MULTILINE)
MAY_INCLUDE = re.compile(r'kestrin_may_include\(([^)]*)\)')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")


def read_allowed(folder_path):
    cmake = os.path.join(folder_path, "CMakeLists.txt")
    if not os.path.exists(cmake):
        return None
    with open(cmake, encoding="utf-8") as f:
        match = MAY_INCLUDE.search(f.read())
    return match.group(1).split() if match else None


def sources(folder_path):
    for root, _, names in os.walk(folder_path):
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(root, name)


def check(root, deliverable, order, lower_deliverable_folders, foreign=()):
    errors = []
    base = os.path.join(root, deliverable)
    if not os.path.isdir(base):
        return errors
    for folder in sorted(os.listdir(base)):
        path = os.path.join(base, folder)
        if not os.path.isdir(path) or not any(sources(path)):
            continue
        where = f"{deliverable}/{folder}"
        if folder not in order:
            errors.append(f"{where}: not a known folder of {deliverable}")
            continue
        allowed = read_allowed(path)
        if allowed is None:
            errors.append(f"{where}: CMakeLists.txt lacks a kestrin_may_include(...) line")
            continue
        rank = order.index(folder)
        for name in allowed:
            if name in lower_deliverable_folders:
                continue
            if name not in order or order.index(name) >= rank:
                errors.append(f"{where}: may not name '{name}', which is not below it")
        known = set(order) | set(lower_deliverable_folders) | set(foreign) | {"api"}
        for file in sources(path):
            with open(file, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                quoted, angled = match.groups()
                included = quoted if quoted is not None else angled
                line = text.count("\n", 0, match.start()) + 1
                rel = os.path.relpath(file, root)
                if ".." in included.split("/"):
                    errors.append(f"{rel}:{line}: includes '{included}' by a relative path; "
                                  f"write \"folder/file.h\"")
                    continue
                if "/" not in included:
                    continue
                target = included.split("/", 1)[0]
                if target not in known:
                    continue
                if angled is not None:
                    errors.append(f"{rel}:{line}: includes <{included}>; write "
                                  f"\"{included}\" so that the folder's layer is checked")
                    continue
                fixture = (file.endswith("_test.cpp")
                           and os.path.basename(included).startswith("test_support"))
                if target != folder and target not in allowed and not fixture:
                    errors.append(f"{rel}:{line}: includes '{target}/', which "
                                  f"{where}/CMakeLists.txt does not allow")
    return errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--core", nargs="+", required=True)
    args = parser.parse_args()
    errors = check(args.root, "core", args.core, [])
    # The program reaches the library only through its interface headers and the HTML5
    # printer, which a folder naming "markup" builds in.
    errors += check(args.root, "app", app_folders(args.root), ["api", "markup"], args.core)
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} layer violation(s)")
        return 1
    print("layers: every include is allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
