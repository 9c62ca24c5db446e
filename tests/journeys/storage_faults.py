"""Storage that fails under the program, as the harness wills: a folder on a small tmpfs that
fills and is freed, a read-only bind mount over it and taken off again, a file moved away and
back, deleted and put back as a copy, or replaced by another notebook and put back.

Mounting needs the superuser; a journey that cannot mount here ends as waiting (a CTest skip).
"""

import contextlib
import errno
import functools
import os
import shutil
import subprocess
import sys
import time

from journey import WAITING_EXIT_CODE, _log, check, wait_until

FILLER = ".filler"


def mount(*args):
    return subprocess.run(["mount", *args], capture_output=True, text=True, timeout=30)


def unmount(folder):
    """Takes the top mount off the folder; one the program still holds is detached lazily."""
    if subprocess.run(["umount", folder], capture_output=True, timeout=30).returncode != 0:
        subprocess.run(["umount", "-l", folder], capture_output=True, timeout=30)


def need_superuser(what):
    if os.geteuid() != 0:
        print(f"{what} needs the superuser here; nothing to judge", flush=True)
        sys.exit(WAITING_EXIT_CODE)


def fill(folder):
    """Takes every free block of the folder's disk; returns the file that holds them."""
    path = os.path.join(folder, FILLER)
    # Unbuffered: a buffered file keeps what the full disk refused and writes it again as it
    # closes, which the disk refuses once more.
    with open(path, "ab", buffering=0) as f:
        # Large blocks, then the last partial ones a few bytes at a time until nothing fits.
        for size in (65536, 4096, 512, 1):
            block = b"\0" * size
            try:
                while True:
                    f.write(block)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
    return path


@contextlib.contextmanager
def small_disk(d, folder, size="6m"):
    """The folder as a tmpfs of that size for as long as the block runs; yields its Disk."""
    disk = Disk(folder, size)
    try:
        yield disk
    finally:
        d.stop_kestrin()
        disk.close()


@contextlib.contextmanager
def words_stored_on_small_disk(d, words, timeout=30):
    """A fresh notebook in the notebooks' folder on a small disk, its note open with the words
    typed and stored; yields the notebook and the Disk."""
    folder = os.path.join(d.home, "Documents", "Kestrin Notebooks")
    with small_disk(d, folder) as disk:
        notebook = d.start_with_notebook()
        d.open_note()
        d.click(d.editor())
        d.type(words)
        wait_until(lambda: words in (notebook.text_of("Note") or ""), f"{words!r} stored",
                   timeout=timeout)
        yield notebook, disk


@contextlib.contextmanager
def read_only_folder(d, folder):
    """The folder as a read-only medium for as long as the block runs."""
    need_superuser("a read-only bind mount")
    if mount("--bind", folder, folder).returncode != 0:
        print("a read-only bind mount cannot be made here; nothing to judge", flush=True)
        sys.exit(WAITING_EXIT_CODE)
    try:
        made = mount("-o", "remount,bind,ro", folder, folder)
        check(made.returncode == 0, f"the folder could not be made read-only: {made.stderr}")
        yield
    finally:
        # A program that still runs from the folder would keep it busy.
        d.stop_kestrin()
        unmount(folder)


class Disk:
    """A folder on its own small tmpfs, and the faults the harness can give it. Each fault has
    its beginning and its end; close() ends them all and unmounts."""

    def __init__(self, folder, size):
        need_superuser("a tmpfs")
        os.makedirs(folder, exist_ok=True)
        made = mount("-t", "tmpfs", "-o", f"size={size}", "tmpfs", folder)
        if made.returncode != 0:
            print(f"a tmpfs cannot be mounted here: {made.stderr}", flush=True)
            sys.exit(WAITING_EXIT_CODE)
        self.folder = folder
        self.read_only = False
        # Where files go while they are away: beside the folder, on another disk.
        self.aside = folder.rstrip("/") + ".aside"
        os.makedirs(self.aside, exist_ok=True)

    def close(self):
        if self.read_only:
            self.make_writable()
        unmount(self.folder)
        shutil.rmtree(self.aside, ignore_errors=True)

    # -- space

    def fill(self):
        return fill(self.folder)

    def free(self):
        with contextlib.suppress(FileNotFoundError):
            os.remove(os.path.join(self.folder, FILLER))

    def resize(self, size):
        made = mount("-o", f"remount,size={size}", self.folder)
        check(made.returncode == 0, f"the tmpfs could not be resized to {size}: {made.stderr}")

    # -- a read-only medium: files the program has open stay writable through their old
    # handles, as on a disk remounted read-only under a running program; every new file (the
    # engine's journal) is refused.

    def make_read_only(self, unfinished=None):
        """With unfinished (a plain notebook file of the folder), its last write is left
        unfinished as the disk turns read-only: see leave_unfinished_write."""
        # Only a write to leave unfinished needs the folder as it is underneath.
        beside_or_not = writable_beside(self.folder) if unfinished else contextlib.nullcontext()
        with beside_or_not as beside:
            check(mount("--bind", self.folder, self.folder).returncode == 0,
                  "the folder could not be bind-mounted")
            made = mount("-o", "remount,bind,ro", self.folder, self.folder)
            check(made.returncode == 0, f"the folder could not be made read-only: {made.stderr}")
            self.read_only = True
            if unfinished is not None:
                leave_unfinished_write(os.path.join(beside, os.path.basename(unfinished)))

    def make_writable(self):
        unmount(self.folder)
        self.read_only = False

    # -- the file itself

    def _aside(self, path, kind):
        return os.path.join(self.aside, f"{os.path.basename(path)}.{kind}")

    def move_away(self, path):
        """The file moved away by another program, within the same disk."""
        away = os.path.join(self.folder, ".moved-" + os.path.basename(path))
        os.rename(path, away)
        return away

    def move_back(self, path):
        os.rename(os.path.join(self.folder, ".moved-" + os.path.basename(path)), path)

    def delete(self, path):
        """The file deleted, with a copy of it as it was kept aside (the trash, a backup)."""
        copy = self._aside(path, "deleted")
        stable_copy(path, copy)
        os.remove(path)

    def restore_copy(self, path):
        """The kept copy put back at the file's name: another file than the one deleted."""
        shutil.copyfile(self._aside(path, "deleted"), path)
        os.remove(self._aside(path, "deleted"))

    def replace(self, path, other):
        """The file replaced by another notebook; the file itself kept aside under a link, so
        that what the program writes to it meanwhile is not lost."""
        os.link(path, os.path.join(self.folder, ".replaced-" + os.path.basename(path)))
        shutil.copyfile(other, path + ".incoming")
        os.rename(path + ".incoming", path)

    def put_back(self, path):
        os.rename(os.path.join(self.folder, ".replaced-" + os.path.basename(path)), path)


# A writer's transaction, its pages spilled so that its journal is hot, ended by a crash.
UNFINISHED_WRITE = """
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=10, isolation_level=None)
db.execute("PRAGMA cache_size = 1")
db.execute("BEGIN IMMEDIATE")
db.execute("CREATE TABLE unfinished_write (x)")
db.executemany("INSERT INTO unfinished_write VALUES (randomblob(2000))", [()] * 300)
os._exit(0)
"""


@contextlib.contextmanager
def writable_beside(folder):
    """The folder as it is underneath, bound at a path of its own: what is done there still
    reaches the disk once a read-only mount covers the folder."""
    beside = folder.rstrip("/") + ".beside"
    os.makedirs(beside, exist_ok=True)
    check(mount("--bind", folder, beside).returncode == 0, "the folder could not be bound")
    try:
        yield beside
    finally:
        unmount(beside)
        os.rmdir(beside)


def is_plain_notebook(path):
    try:
        with open(path, "rb") as f:
            return f.read(16) == b"SQLite format 3\0"
    except OSError:
        return False


def leave_unfinished_write(path):
    """The notebook's last write left unfinished, its journal beside it, as when the disk turned
    read-only in the middle of it: until the disk takes writes again the journal cannot be rolled
    back. Written from beside a read-only mount, so the program meets the journal only where it
    cannot roll it back. Python's engine writes plain notebooks only: a protected one is left
    as it is."""
    if not is_plain_notebook(path):
        return False
    # A full disk or a write under way that does not end refuses it: then nothing is left.
    subprocess.run([sys.executable, "-c", UNFINISHED_WRITE, path], capture_output=True,
                   timeout=30)
    return os.path.exists(path + "-journal")


def stable_copy(path, copy, tries=20):
    """A copy of a file another process writes: taken between its writes, when no journal
    stands beside it and the file did not change while it was read."""
    for _ in range(tries):
        before = os.stat(path)
        if not os.path.exists(path + "-journal"):
            shutil.copyfile(path, copy)
            after = os.stat(path)
            if (before.st_mtime_ns, before.st_size) == (after.st_mtime_ns, after.st_size) and \
                    not os.path.exists(path + "-journal"):
                return
        time.sleep(0.1)
    _log(f"no quiet moment to copy {path}: the copy may hold half a write")
    shutil.copyfile(path, copy)


class Fault:
    """One storage fault of a disk, begun and ended: what the person's system does to the
    notebook file or the settings folder while the program runs."""

    KINDS = ("full", "read-only", "moved", "deleted", "replaced")

    def __init__(self, disk, kind, path=None, other=None, unfinished=False):
        self.disk = disk
        self.kind = kind
        self.path = path  # the file a file fault acts on
        self.other = other  # the notebook that takes its place
        self.unfinished = unfinished  # a read-only disk that cut the file's last write short
        self.active = False

    def __repr__(self):
        on_file = self.kind in ("moved", "deleted", "replaced")
        where = os.path.basename(self.path if on_file else self.disk.folder)
        cut = ", a write unfinished" if self.unfinished else ""
        return f"{self.kind}{cut} ({where})"

    def begin(self):
        _log(f"FAULT begins: {self!r}")
        read_only = functools.partial(self.disk.make_read_only,
                                      self.path if self.unfinished else None)
        {"full": self.disk.fill, "read-only": read_only,
         "moved": lambda: self.disk.move_away(self.path),
         "deleted": lambda: self.disk.delete(self.path),
         "replaced": lambda: self.disk.replace(self.path, self.other)}[self.kind]()
        self.active = True

    def end(self):
        _log(f"FAULT ends: {self!r}")
        {"full": self.disk.free, "read-only": self.disk.make_writable,
         "moved": lambda: self.disk.move_back(self.path),
         "deleted": lambda: self.disk.restore_copy(self.path),
         "replaced": lambda: self.disk.put_back(self.path)}[self.kind]()
        self.active = False
