#!/usr/bin/env python3
"""Shows that the house rules hold: plants one fault in a scratch copy of one file and expects the
check for it to refuse the copy, which it accepts without the fault.

  house_rules_test.py ROOT BUILD WORK FILE CASE

FILE is a source of the tree (relative to ROOT) that the build compiles; the copy sits in
WORK/tree with the tree's .clang-format, .clang-tidy and the scripts that check them, and compiles
with FILE's own command from BUILD's compile_commands.json. CASE is one of:
  clean    the copy passes every check
  format   a line that differs from .clang-format fails scripts/format --check
  tidy     a clang-tidy finding fails scripts/tidy
  warning  a compiler warning fails the compile with the build's flags
"""
import json
import os
import shlex
import shutil
import subprocess
import sys

# Each fault as a person would slip it in, at the end of the file.
MISFORMATTED = "int   PlantedMisformatted( int x ){return x;}\n"
TIDY_FINDING = "std::string PlantedTidyFinding(const std::string& s) { return s.c_str(); }\n"
WARNING = "int PlantedWarning(int a, int b) {\n  if (a = b) return 1;\n  return 0;\n}\n"


def run(command, cwd=None):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
    return result.returncode, result.stdout


def scratch_copy(root, build, work, file):
    """The scratch tree with FILE in it, its build folder holding FILE's compile command."""
    tree = os.path.join(work, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    for name in (".clang-format", ".clang-tidy", "scripts/format", "scripts/tidy", file):
        os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
        shutil.copy2(os.path.join(root, name), os.path.join(tree, name))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = [e for e in json.load(f) if e["file"] == os.path.join(root, file)]
    if not entries:
        raise SystemExit(f"FAILED: compile_commands.json names no command for {file}")
    source = os.path.join(tree, file)
    entry = dict(entries[0], file=source,
                 command=entries[0]["command"].replace(os.path.join(root, file), source))
    os.makedirs(os.path.join(tree, "build"))
    with open(os.path.join(tree, "build", "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump([entry], f)
    return tree, source, entry


def checks(tree, entry):
    """Each check's name, status and output, run on the scratch tree."""
    compile_only = shlex.split(entry["command"])
    out = compile_only.index("-o")
    compile_only[out:out + 2] = ["-fsyntax-only"]
    return {
        "format": run([os.path.join(tree, "scripts/format"), "--check"], tree),
        "tidy": run([os.path.join(tree, "scripts/tidy"), "--build", os.path.join(tree, "build"),
                     "-j", "1"], tree),
        "warning": run(compile_only, entry["directory"]),
    }


def main():
    if len(sys.argv) != 6:
        print(__doc__.strip())
        return 2
    root, build, work, file, case = sys.argv[1:]
    tree, source, entry = scratch_copy(root, build, work, file)
    planted = {"format": MISFORMATTED, "tidy": TIDY_FINDING, "warning": WARNING}.get(case, "")
    with open(source, "a", encoding="utf-8") as f:
        f.write(planted)
    failed = 0
    for name, (status, output) in checks(tree, entry).items():
        # A planted fault is refused by its own check; every other check lets the copy pass, so
        # the refusal is the fault's and not the copy's.
        if name == case:
            if status == 0:
                print(output[-3000:])
                print(f"FAILED: the {name} check accepted the planted fault"
                      + (" (the build's flags hold no -Werror?)" if name == "warning" else ""))
                failed = 1
            else:
                print(f"refused as expected by the {name} check")
        elif status != 0:
            print(output[-3000:])
            print(f"FAILED: the {name} check refused the copy")
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
