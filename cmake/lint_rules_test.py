#!/usr/bin/env python3
"""Shows that scripts/lint holds for the code that is not C++: plants one fault in a scratch copy of
one file of a linter's and expects that linter to refuse the copy at the planted line, while it
accepts the copy without the fault.

  lint_rules_test.py ROOT WORK CASE

The copy sits in WORK/tree with the tree's linter settings, scripts/lint and one file for each
linter. CASE is one of:
  clean       every linter passes the copy
  eslint      an undefined name in the note page's script fails eslint
  flake8      an undefined name in a Python script fails flake8
  shellcheck  an unquoted expansion in a shell script fails shellcheck
"""
import os
import shutil
import subprocess
import sys

SETTINGS = (".eslintrc.json", ".flake8", "scripts/lint")
# Each linter's file, and its fault as a person would slip it in, at the end of the file.
PLANTS = {
    "eslint": ("app/resources/Editor/todo.js", "window.plantedFault = plantedUndefinedName;\n"),
    "flake8": ("cmake/expand_compile_commands.py",
               "def planted_fault():\n    return planted_undefined_name\n"),
    "shellcheck": ("scripts/format", 'planted_folder="$root/planted folder"\nls $planted_folder\n'),
}


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
    return result.returncode, result.stdout


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("clean", *PLANTS):
        print(__doc__.strip())
        return 2
    root, work, case = sys.argv[1:]
    tree = os.path.join(work, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    for name in SETTINGS + tuple(file for file, _ in PLANTS.values()):
        os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
        shutil.copy2(os.path.join(root, name), os.path.join(tree, name))
    planted_at = None
    if case in PLANTS:
        file, fault = PLANTS[case]
        with open(os.path.join(tree, file), encoding="utf-8") as f:
            text = f.read()
        if not text.endswith("\n"):
            text += "\n"
        # The line of the fault's last line, where each of these linters reports it.
        planted_at = f"{file}:{text.count(chr(10)) + fault.count(chr(10))}:"
        with open(os.path.join(tree, file), "w", encoding="utf-8") as f:
            f.write(text + fault)
    failed = 0
    for linter in PLANTS:
        status, output = run([os.path.join(tree, "scripts/lint"), linter], tree)
        # The planted fault is refused by its own linter, at its line; every other linter lets the
        # copy pass, so the refusal is the fault's and not the copy's.
        if linter == case:
            if status == 0 or planted_at not in output:
                print(output[-3000:])
                print(f"FAILED: {linter} did not refuse the fault planted at {planted_at}")
                failed = 1
            else:
                print(f"refused as expected by {linter} at {planted_at}")
        elif status != 0:
            print(output[-3000:])
            print(f"FAILED: {linter} refused the copy")
            failed = 1
    if case == "clean" and not failed:
        print("every linter passed the copy")
    return failed


if __name__ == "__main__":
    sys.exit(main())
