#!/usr/bin/env python3
"""Shows that the layers hold: adds one upward use to a copy of the tree and expects it refused.

  layer_violation_test.py ROOT WORK link FILE PROBE TARGET SYMBOL [CMAKE_ARG...]
      appends the file PROBE to FILE, builds TARGET and expects the link to fail on SYMBOL;
  layer_violation_test.py ROOT WORK include FILE LINE [CHECK_ARG...]
      adds the include LINE to FILE and expects check_layers.py to refuse it.

The copy sits in WORK/tree and builds in WORK/tree/build, so that its compiler commands read as
those of a build in ROOT/build and the compiler cache answers for the unchanged files.
"""
import os
import shutil
import subprocess
import sys

SKIPPED = {".git", ".cache", "node_modules"}


def copy_tree(root, work):
    tree = os.path.join(work, "tree")
    # A copy left by an earlier run keeps its build folder, so only the sources are laid anew.
    if os.path.isdir(tree):
        for name in os.listdir(tree):
            if name != "build":
                path = os.path.join(tree, name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    os.makedirs(tree, exist_ok=True)
    for name in os.listdir(root):
        if name in SKIPPED or name.startswith("build"):
            continue
        source = os.path.join(root, name)
        target = os.path.join(tree, name)
        if os.path.isdir(source):
            shutil.copytree(source, target, symlinks=True,
                            ignore=shutil.ignore_patterns(*SKIPPED, "build*"))
        else:
            shutil.copy2(source, target)
    return tree


def append(path, text):
    with open(path, "a", encoding="utf-8") as f:
        f.write("\n" + text + "\n")


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
    return result.returncode, result.stdout


def expect_refused(code, output, needle, what):
    if code == 0:
        print(output[-4000:])
        print(f"FAILED: {what} was accepted")
        return 1
    if needle not in output:
        print(output[-4000:])
        print(f"FAILED: {what} failed, but not on '{needle}'")
        return 1
    print(f"refused as expected: {what}")
    return 0


def link(root, work, file, probe, target, symbol, cmake_args):
    tree = copy_tree(root, work)
    with open(probe, encoding="utf-8") as f:
        append(os.path.join(tree, file), f.read())
    build = os.path.join(tree, "build")
    status, output = run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", *cmake_args], tree)
    if status != 0:
        print(output[-4000:])
        print("FAILED: the copy does not configure")
        return 1
    status, output = run(["cmake", "--build", build, "--target", target, "-j4"], tree)
    # The default linker's words, then lld's.
    refused = [line for line in output.splitlines()
               if "undefined reference" in line or "undefined symbol:" in line]
    return expect_refused(status, "\n".join(refused) or output, symbol,
                          f"a call from {file} to {symbol}")


def include(root, work, file, line, check_args):
    tree = copy_tree(root, work)
    path = os.path.join(tree, file)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(line + "\n" + text)
    status, output = run([sys.executable, os.path.join(tree, "cmake", "check_layers.py"), tree,
                          *check_args], tree)
    return expect_refused(status, output, os.path.basename(file), f"'{line}' in {file}")


def main(argv):
    if len(argv) >= 8 and argv[3] == "link":
        return link(argv[1], argv[2], argv[4], argv[5], argv[6], argv[7], argv[8:])
    if len(argv) >= 6 and argv[3] == "include":
        return include(argv[1], argv[2], argv[4], argv[5], argv[6:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
