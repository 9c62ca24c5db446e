#!/usr/bin/env python3
"""Shows that the order of the layers is read from the build's folder lists: the tree passes the
layer check and the order check, and a copy with one order swapped is refused by the check that
reads it.

  layer_order_test.py ROOT

The copy links every folder of ROOT and copies only the file it changes.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from layer_order import core_folders

HERE = os.path.dirname(os.path.abspath(__file__))

ROOT = None
# The files a case may change; everything else of the copy is a link into ROOT.
EDITABLE = ("core/CMakeLists.txt", "app/CMakeLists.txt", "app/program_registration.cpp",
            "ARCHITECTURE.md")


def make_copy(work):
    for deliverable in ("core", "app"):
        os.makedirs(os.path.join(work, deliverable))
        for name in os.listdir(os.path.join(ROOT, deliverable)):
            if f"{deliverable}/{name}" not in EDITABLE:
                os.symlink(os.path.join(ROOT, deliverable, name),
                           os.path.join(work, deliverable, name))
    for name in EDITABLE:
        shutil.copy2(os.path.join(ROOT, name), os.path.join(work, name))


def replace_once(work, file, old, new):
    path = os.path.join(work, file)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if old not in text:
        raise AssertionError(f"{file} no longer holds {old!r}; the case needs a new fault")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def run(work, check):
    if check == "layers":
        # As the build runs it: the core's order passed from its list.
        command = [os.path.join(HERE, "check_layers.py"), work, "--core", *core_folders(work)]
    else:
        command = [os.path.join(HERE, "layer_order.py"), work]
    result = subprocess.run([sys.executable, *command], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    return result.returncode, result.stdout


class LayerOrderTest(unittest.TestCase):
    def test_the_tree_follows_its_folder_lists(self):
        with tempfile.TemporaryDirectory() as work:
            make_copy(work)
            for check in ("layers", "order"):
                status, output = run(work, check)
                self.assertEqual(status, 0, f"{check}:\n{output}")

    def test_a_swapped_order_is_refused(self):
        swap_views = ("RegisterViews(registry);\n  RegisterPanes(registry);",
                      "RegisterPanes(registry);\n  RegisterViews(registry);")
        swap_info = ("RegisterInfo(registry);\n  RegisterInfoPerspectives(registry);",
                     "RegisterInfoPerspectives(registry);\n  RegisterInfo(registry);")
        cases = [
            # The layer check reads both lists.
            ("app/CMakeLists.txt", "platform base", "base platform", "layers",
             "app/base: may not name 'platform'"),
            ("core/CMakeLists.txt", "sql storage", "storage sql", "layers",
             "core/storage: may not name 'sql'"),
            # RegisterProgram follows the program's list, and a folder's own list of sub-folders.
            ("app/CMakeLists.txt", "views panes", "panes views", "order",
             "RegisterPanes (panes) comes after RegisterViews (views)"),
            ("app/program_registration.cpp", *swap_views, "order",
             "RegisterViews (views) comes after RegisterPanes (panes)"),
            ("app/program_registration.cpp", *swap_info, "order",
             "RegisterInfo (info/search) comes after RegisterInfoPerspectives (info/perspectives)"),
            # ARCHITECTURE.md names the folders as the build lists them.
            ("core/CMakeLists.txt", "sql storage", "storage sql", "order",
             "ARCHITECTURE.md: the core's folders read"),
            ("ARCHITECTURE.md", "`mainwindow` (the main window), `views` (a section's view)",
             "`views` (a section's view), `mainwindow` (the main window)", "order",
             "'mainwindow' comes after 'views'"),
            ("ARCHITECTURE.md", "`handover`", "`spelling`", "order",
             "'spelling' is not a folder of the program's build"),
        ]
        for file, old, new, check, needle in cases:
            with self.subTest(file=file, fault=new, check=check), \
                    tempfile.TemporaryDirectory() as work:
                make_copy(work)
                replace_once(work, file, old, new)
                status, output = run(work, check)
                self.assertNotEqual(status, 0, output)
                self.assertIn(needle, output)


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
