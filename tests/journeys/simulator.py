#!/usr/bin/python3
"""A person's everyday session, drawn at random from a seed: new notes by Ctrl+N, Insert > Note,
the toolbar and Enter with its modifiers in the outline, their titles typed at once, text typed
in bursts with pauses, other notes clicked at once or after a pause, arrows in the outline (Left
and Right closing and opening branches) and Ctrl+arrows in the text, F2 renames, tags added and
taken off through the tag strip, notes dragged onto a note and beside it, moved up, down, left
and right by Edit > Move and the toolbar, Delete, renames and moves with Undo and Redo, sections
switched, the notebook closed and opened again, File > Exit and a new start, kill -9 and a new
start from the desktop's launcher (no path), and dialogs opened and cancelled; side panes opened
and closed, the window resized, and Global Search and the tag strip reached by their roads with
keys typed at once after them (room_draws.py).

With --faults (or KESTRIN_SIM_FAULTS=1) the notebooks folder and the settings folder are each on
a small tmpfs the harness controls, and at random points (a step's start, between bursts of
typing, before the Enter that ends a title) a storage fault begins or the one under way ends:
the disk fills, turns read-only (at times cutting the notebook's last write short, its journal
left for a rollback the disk refuses), the notebook file is moved away, deleted (and put back as a
copy) or replaced by an older copy of itself (and put back). While one holds the person types,
pastes words and pictures, renames, tags, switches notes, makes notes, exits, sends SIGTERM or
kills, and answers each message as a person does; a start always finds the disk back. The model
then also holds: a note's file holds only views the person gave it, and, once the disk takes
writes again, its last; a message took only the keys typed while it showed; a switch the
program refuses says so and stays; no temporary file survives a start.

A model keeps what the notebook must hold after each step: each note's title, text, tags,
parent and place, and the note each section shows, which only the person picks. At each
checkpoint (a switch of note or section, a close, an exit, a start, a kill) the notebook file
and the screen are held against the model. Every step also fails on a frozen window (no
accessibility answer within 2 s), a message box nobody asked for, or a crash.

    KESTRIN_SIM_SEED=7 KESTRIN_SIM_SECONDS=900 /usr/bin/python3 tests/journeys/simulator.py \\
        --program build/app/kestrin --output /tmp/sim [--faults]

A failure prints the seed and the numbered steps, the harness's faults and the program's
messages between them; the same seed draws the same session, as every choice comes from the seed
and the model, never from the screen (the faults draw from their own generator; a refusal the
program answers with changes the model, so a session replays alike while the program answers
alike).
"""

import contextlib
import os
import random
import re
import signal
import subprocess
import time

from journey import Accessible, JourneyFailure, Notebook, _log, _waiting, clipboard, run, wait_until
from person_model import TRASH, Model, plain
from room_draws import RoomDraws
from storage_faults import FILLER, Disk, Fault, stable_copy

WORDS = ("apple river stone cloud paper lamp garden window violet copper meadow thunder "
         "pebble harbor lantern velvet orchard candle marble willow").split()
TITLE_WORDS = ("Plum Cedar Maple Birch Aspen Hazel Juniper Laurel Olive Rowan Sage Thyme "
               "Basil Fern Ivy Moss Reed Heath").split()
TAGS = ("urgent", "home", "work", "later", "ideas", "travel")
DIALOGS = ((("File", "Notebook Properties..."), "Notebook Properties"),
           (("Insert", "Date and Time..."), "Date and Time"),
           (("Tools", "Options..."), "Options"),
           (("Format", "Styles..."), "Styles"))
# A window that answers slower than this is frozen to the person.
FROZEN_SECONDS = 2.0
# How long the file and the screen may take to show a step once the person has done it.
SETTLE_SECONDS = 10
MAX_NOTES_PER_SECTION = 14
# Longer than the desktop's double-click interval.
DOUBLE_CLICK_SECONDS = 0.6
# As many tags as the strip shows on its line.
MAX_TAGS = 4
# New notes by keys in the outline: the key, and where the note goes from the selected one.
# With storage faults: the disks the harness controls, and how often a fault begins or ends at
# each point of a session where one may (a step's start, between bursts of typing, before the
# Enter that ends a title).
NOTEBOOK_DISK = "96m"
SETTINGS_DISK = "4m"
BEGIN_CHANCE = 0.25
END_CHANCE = 0.35
# What the harness does to the notebook's disk, file or the settings folder, and how often.
FAULTS = ((("notebook", "full"), 5), (("notebook", "read-only"), 5), (("notebook", "moved"), 2),
          (("notebook", "deleted"), 2), (("notebook", "replaced"), 2), (("settings", "full"), 2),
          (("settings", "read-only"), 2))
# How often a disk turned read-only cuts the notebook's last write short, its journal left for
# a rollback the disk refuses; drawn from a stream of its own, so the other faults stay as drawn.
UNFINISHED_CHANCE = 0.4
# How long the program may take to try a write and say that it failed.
ANSWER_SECONDS = 1.5
# A message speaks plain words: none of these.
INTERNALS = ("Exception", "KestrinCore", "SELECT", "INSERT", "UPDATE", "DELETE", "error:", "SQL",
             "errno")
# The answer of a person who would rather not lose what they typed, where a message asks.
KEEP_WORK = ("Stay", "Restore", "Keep for Later", "Try Again", "Retry", "Cancel")
# What a message says where the program ends without what it could not store.
LOST_WITH_PROGRAM = "could not be kept"
PASSWORD = "Sim-Pass 7"
PLAIN_DATABASE = b"SQLite format 3"
# The harness's own files on the disks, which the program never sees as its own.
HARNESS_FILES = (FILLER, ".moved-", ".replaced-")
OUTLINE_ENTER = {"Enter in the outline": ("Return", "after"),
                 "Shift+Enter in the outline": ("shift+Return", "before"),
                 "Ctrl+Enter in the outline": ("ctrl+Return", "last child"),
                 "Ctrl+Shift+Enter in the outline": ("ctrl+shift+Return", "first child")}


def gaps(longer, shorter):
    """The fewest runs of characters to take out of longer to leave shorter; a large number
    where shorter is not what is left of longer."""
    far = len(longer) + len(shorter) + 1
    # best[j][0]: shorter[:j] made from longer[:i] ending on a kept character; [1]: in a run.
    best = [[far, far] for _ in range(len(shorter) + 1)]
    best[0] = [0, far]
    for i in range(1, len(longer) + 1):
        row = [[far, far] for _ in range(len(shorter) + 1)]
        for j in range(len(shorter) + 1):
            kept, cut = best[j]
            row[j][1] = min(cut, kept + 1)
            if j and longer[i - 1] == shorter[j - 1]:
                row[j][0] = min(best[j - 1])
        best = row
    return min(best[len(shorter)])


class PlainView(Notebook):
    """A protected notebook as the program reads it: a quiet copy of the file, opened with its
    password and made plain by the core library (notebook_plain_view), outside the person's
    home; made again whenever the file changed."""

    def __init__(self, d, password):
        self.folder = os.path.join(d.root, "plain-view")
        os.makedirs(self.folder, exist_ok=True)
        super().__init__(os.path.join(self.folder, "notebook.knb"))
        self.tool = os.path.join(os.path.dirname(os.path.dirname(d.program)), "tests", "journeys",
                                 "notebook_plain_view")
        self.password = password
        self.source = None
        self.seen = None  # the file as it was when the view was made

    def query(self, sql, params=()):
        self.refresh()
        return super().query(sql, params)

    def refresh(self):
        stat = os.stat(self.source)
        seen = (self.source, stat.st_ino, stat.st_mtime_ns, stat.st_size)
        if seen == self.seen:
            return
        copy = os.path.join(self.folder, "incoming.knb")
        for leftover in (copy, copy + ".bak"):
            with contextlib.suppress(FileNotFoundError):
                os.remove(leftover)
        stable_copy(self.source, copy)
        made = subprocess.run([self.tool, copy, self.password], capture_output=True, text=True,
                              timeout=60)
        if made.returncode != 0:
            # Half a write, or another key: the caller reads again, as it does a busy file.
            raise RuntimeError(f"no plain view of {self.source}: {made.stderr.strip()}")
        os.replace(copy, self.path)
        self.seen = seen


class Person(RoomDraws):
    def __init__(self, d, seed, path, faults=False):
        self.d = d
        self.seed = seed
        self.rng = random.Random(seed)
        self.model = Model()
        self.path = path
        self.steps = []
        self.count = 0  # the person's steps; the harness's faults are listed between them
        # Storage faults draw from their own generator: a session with them makes the person's
        # choices of the same seed without them.
        self.faults = faults
        self.frng = random.Random(seed * 1000003 + 17)
        # Its own draws, so the faults of every earlier seed stay as they were.
        self.urng = random.Random(seed * 1000003 + 29)
        self.fault = None
        self.injected = []
        self.found = []  # faults of the program met and marked as known
        self.lost_with_program = False  # the last end said the program closes without a change
        self.met_fault = False  # the step met a storage fault: a write of it may be refused
        self.pictures = {}
        self.disk_back = 0.0  # when the notebook's disk last took writes again
        self.protected = False  # the notebook file is encrypted: read through a plain view
        self.plain_view = None
        self.imports = 0
        self.restored = False  # the start offered back what the last end could not store
        self.stayed = False  # the person chose to stay as the program asked at its end
        self.tag_refusal = []  # what the program said as a tag was taken off
        self.opened_by_hand = False
        self.titles_made = 0
        self.last_key = time.monotonic()
        self.last_row_click = 0.0

    # -- the person's record

    def say(self, what):
        self.count += 1
        self.steps.append(f"{self.count}. {what}")
        _log(f"STEP {self.steps[-1]}")
        if self.faults:
            self.model.remember()

    def event(self, what):
        """What the harness or the program did between the person's steps."""
        self.steps.append(f"   ({what})")
        _log(f"EVENT {what}")

    def fail(self, message, note=None, stored=None):
        lines = [f"seed {self.seed}, step {self.count}: {message}"]
        if note is not None:
            if stored is None and note.id is not None:
                try:
                    stored = self.stored().get(note.id)
                except Exception as error:  # the file is the program's, and may be busy
                    stored = f"unread: {error!r}"
            lines.append(f"  the model's view of {note!r}: {note.view()}")
            lines.append(f"  the file's view: {stored}")
        raise JourneyFailure("\n".join(lines))

    # -- hands

    def type(self, text):
        self.d.type(text)
        self.last_key = time.monotonic()

    def key(self, *keys):
        self.d.key(*keys)
        self.last_key = time.monotonic()

    def pause(self, low, high):
        time.sleep(self.rng.uniform(low, high))

    def new_title(self):
        self.titles_made += 1
        return f"{self.rng.choice(TITLE_WORDS)} {self.titles_made}"

    def words(self, low, high):
        return " ".join(self.rng.choice(WORDS) for _ in range(self.rng.randint(low, high)))

    # -- the screen

    def rows(self, cells=False):
        """The outline's rows as shown: (title, selected, focused), top to bottom; or their
        title cells."""
        table = self.d.notes().obj.queryTable()
        result = []
        for row in range(table.nRows):
            for column in range(table.nColumns):
                cell = table.getAccessibleAt(row, column)
                if cell is None:
                    continue
                cell = Accessible(cell)
                if cell.showing:
                    result.append(cell if cells else (cell.name, cell.has_state("selected"),
                                                      cell.has_state("focused")))
                    break
        return result

    def row(self, note):
        """The note's row: by its place among the rows where the outline shows the person's
        notes (two may share a title the program gave them), else by its title."""
        visible = self.model.visible()
        if [n.title for n in visible].count(note.title) > 1 and note in visible:
            cells = self.rows(cells=True)
            if [c.name for c in cells] == [n.title for n in visible]:
                return cells[visible.index(note)]
        return self.d.note_row(note.title, timeout=10)

    def title_field(self):
        return next((box for box in self.d.find_all("text", "Title", within=self.d.main_window())),
                    None)

    def shows_note(self, note):
        """The editor's title field shows the note: the page is the note's."""
        field = self.title_field()
        return field is not None and field.text() == note.title

    def probe(self, when):
        """The program is alive, answers within FROZEN_SECONDS, and shows no window nobody
        asked for."""
        if not self.d.running():
            self.fail(f"the program ended ({self.d.kestrin.returncode}) {when}")
        started = time.monotonic()
        app = self.d.application()
        frames = app.children() if app else []
        names = [(w.role, w.name) for w in frames if w.showing]
        took = time.monotonic() - started
        if took > FROZEN_SECONDS:
            self.fail(f"the window gave no answer for {took:.1f} s {when}")
        strangers = [n for n in names if not (n[0] == "frame" and (
            n[1] == "Kestrin" or n[1].endswith(" - Kestrin")))]
        if strangers and self.faults and self.answer_messages(when):
            return self.probe(when)
        if strangers:
            self.d.screenshot(f"stranger-{len(self.steps)}")
            self.fail(f"a window nobody opened shows {when}: {strangers}")

    # -- the file

    def stored(self):
        """The notebook as the file holds it: by note id, its section, parent, place, title,
        text and tags."""
        nb = self.reading()
        if nb is None:
            return {}
        sections = dict(nb.query("SELECT id, title FROM section"))
        origins = dict(nb.query("SELECT id, origin FROM section"))
        titles = dict(nb.query(
            "SELECT v.note_id, v.text_value FROM attribute_value v JOIN attribute a "
            "ON a.id = v.attribute_id WHERE a.title = 'Title' AND a.origin = 0"))
        contents = nb.contents()
        tags = {}
        for note_id, name in nb.query("SELECT v.note_id, t.name FROM attribute_value v "
                                      "JOIN tag t ON t.id = v.tag_id_value"):
            tags.setdefault(note_id, []).append(name.lower())
        notes = {}
        for note_id, section_id, parent_id, position in nb.query(
                "SELECT id, section_id, parent_id, position FROM note"):
            notes[note_id] = {
                "section": sections.get(section_id), "mine": origins.get(section_id) == 1,
                "parent": parent_id, "position": position, "title": titles.get(note_id),
                "text": plain(contents.get(note_id, "")), "tags": sorted(tags.get(note_id, []))}
        return notes

    def program_file(self):
        """The path of the program's own notebook file, where the harness moved or kept it
        during a fault; None while no file of it can be read (deleted, or its last write cut
        short on a read-only disk)."""
        fault = self.fault
        if fault is None or fault.disk is not getattr(self, "notebook_disk", None):
            return self.path
        folder, name = os.path.split(self.path)
        if fault.kind == "moved":
            return os.path.join(folder, ".moved-" + name)
        if fault.kind == "replaced":
            return os.path.join(folder, ".replaced-" + name)
        # A journal on a read-only disk is a write cut short: nothing reads the file until it
        # is rolled back, once the disk takes writes again.
        if fault.kind == "read-only" and os.path.exists(self.path + "-journal"):
            return None
        return None if fault.kind == "deleted" else self.path

    def reading(self):
        """The program's own notebook file to read, through a plain view of it while it is
        encrypted; None while no file of it can be read (deleted)."""
        path = self.program_file()
        if path is None:
            return None
        if self.protected:
            if self.plain_view is None:
                self.plain_view = PlainView(self.d, PASSWORD)
            self.plain_view.source = path
            return self.plain_view
        return self.d.notebook if path == self.path else Notebook(path)

    def file_differs(self):
        """The first difference of the file from the model: (message, note, file view), or
        None. While the disk refuses writes, a note may still hold a view it had since the file
        last took it, and a note made meanwhile may be missing."""
        if self.reading() is None:
            return None
        stored = self.stored()
        model = self.model
        self.learn_late(stored)
        for note in model.notes:
            if note.id is None:
                if model.faulty or note.deleted:
                    continue
                return "the file never got a note the person made", note, None
            held = stored.get(note.id)
            if held is None:
                return "the file lost a note", note, None
            if note.deleted:
                if held["section"] != TRASH and not held["section"] is None:
                    return "a deleted note is not in the trash", note, held
                continue
            view = note.view()
            shown = {"title": held["title"], "text": held["text"], "tags": held["tags"],
                     "parent": stored.get(held["parent"], {}).get("title") if held["parent"] else None,
                     "section": held["section"]}
            if model.faulty or note is model.owed:
                if not model.may_hold(note, {k: shown[k] for k in ("title", "text", "tags")}):
                    return "the note holds what the person never gave it", note, shown
                continue
            for key in ("title", "text", "tags", "parent", "section"):
                if view[key] != shown[key]:
                    return f"the note's {key} differs", note, shown
            wanted_parent = note.parent.id if note.parent else None
            if held["parent"] != wanted_parent:
                return "the note's parent differs", note, shown
        known = {n.id for n in model.notes}
        strangers = [(i, h["title"]) for i, h in stored.items() if h["mine"] and i not in known]
        if strangers:
            return f"the file holds notes nobody made: {strangers}", None, None
        for section in model.sections:
            for parent in [None] + [n for n in model.live(section) if n.id is not None]:
                kids = parent.kids if parent else model.roots[section]
                ids = [k.id for k in kids if k.id is not None]
                parent_id = parent.id if parent else None
                held = sorted((h["position"], i) for i, h in stored.items()
                              if h["mine"] and h["section"] == section and h["parent"] == parent_id)
                if [i for _, i in held] != ids:
                    order = [stored[i]["title"] for _, i in held]
                    return (f"the order under {parent or section!r} is {order}, the person's is "
                            f"{[k.title for k in kids]}"), parent, None
        return None

    def screen_differs(self):
        model = self.model
        rows = self.rows()
        titles = [t for t, _, _ in rows]
        wanted = [n.title for n in model.visible()]
        if titles != wanted:
            return f"the outline shows {titles}, the person's notes are {wanted}", None, None
        picked = [t for t, s, _ in rows if s]
        current = model.current()
        if picked != ([current.title] if current else []):
            return (f"the outline selects {picked}, the person picked "
                    f"{current.title if current else 'nothing'}"), current, None
        if current is not None:
            if not self.shows_note(current):
                field = self.title_field()
                return (f"the editor shows {field.text() if field else None!r}, not the picked "
                        "note"), current, None
            text = plain(self.d.editor_text())
            if text != plain(current.text):
                return f"the editor shows the text {text!r}", current, {"text": text}
        return None

    def learn_late(self, stored):
        """Notes made while the disk refused writes get their ids once the file holds them."""
        pending = {n.title: n for n in self.model.notes if n.id is None and not n.deleted}
        if not pending:
            return
        known = {n.id for n in self.model.notes}
        for note_id, held in stored.items():
            if held["mine"] and note_id not in known and held["title"] in pending:
                pending.pop(held["title"]).id = note_id

    def checkpoint(self, when):
        """The file and the screen hold what the model holds, within SETTLE_SECONDS; with the
        disk taking writes, every note as the person left it."""
        self.probe(when)
        for what, differs in (("file", self.file_differs), ("screen", self.screen_differs)):
            deadline = time.monotonic() + SETTLE_SECONDS
            while True:
                try:
                    found = differs()
                except Exception as error:  # the tree changed under the walk, or the file was busy
                    found = (f"the {what} could not be read: {error!r}", None, None)
                if found is None:
                    break
                if self.faults and self.answer_messages(when):
                    continue
                if time.monotonic() > deadline:
                    message, note, stored = found
                    self.fail(f"{when}: the {what}: {message}", note, stored)
                time.sleep(0.3)
        if self.faults and not self.model.faulty and self.reading() is not None:
            self.model.stored_all()
        _log(f"checkpoint {when}: file and screen hold the model")

    # -- learning the file's ids

    def learn_new_note(self, note, before_ids):
        if self.met_fault or self.reading() is None:
            # The file gets it once it takes writes again, and shows it once it can be read (not
            # while it is deleted); the outline shows it now.
            return
        def made():
            fresh = [i for i, h in self.stored().items() if h["mine"] and i not in before_ids]
            return fresh
        fresh = wait_until(made, f"the new note {note.title!r} in the file", timeout=SETTLE_SECONDS)
        if len(fresh) != 1:
            self.fail(f"one new note was made, the file has {len(fresh)} new: {fresh}")
        note.id = fresh[0]

    def known_ids(self):
        return {i for i, h in self.stored().items() if h["mine"]}

    def adopt_selection(self, when, section=None):
        """Where the program picks the note (after a delete, an undo, a start after a kill),
        the model takes the one row the outline selects; with none selected, a new note goes
        after the row with the keyboard's focus."""
        # An empty outline is an answer too: a delete may take every note of the section.
        rows, = wait_until(lambda: (self.rows(),), "the outline's rows", timeout=SETTLE_SECONDS)
        picked = [t for t, s, _ in rows if s]
        if len(picked) > 1:
            self.fail(f"{when}: the outline selects {picked}")
        model = self.model
        section = section or model.section
        by_title = {n.title: n for n in model.live(section)}
        visible = model.visible(section)
        if [t for t, _, _ in rows] == [n.title for n in visible]:
            # By place: two notes may share a title the program gave them.
            model.shown[section] = next((n for n, (_, s, _) in zip(visible, rows) if s), None)
            model.anchor[section] = next((n for n, (_, _, f) in zip(visible, rows) if f), None)
        else:
            model.shown[section] = by_title.get(picked[0]) if picked else None
            model.anchor[section] = next((by_title.get(t) for t, _, f in rows if f), None)
        model.unsure.discard(section)

    # -- the session's start

    def begin(self):
        d = self.d
        if self.faults:
            self.mount_disks()
            # Backups every minute, so that faults and ends meet them.
            d.write_settings({"ShowWelcome": False, "FirstRun8": False,
                              "BackupIntervalInMins": 1})
            d.start_kestrin()
            d.main_window()
            d.notebook = d.new_notebook("Journal")
        else:
            d.notebook = d.start_with_notebook("Journal")
        d.open_note()
        model = self.model
        model.add_section("Section 1")
        model.section = "Section 1"
        first = model.new_note("Note", "Section 1")
        first.id = d.notebook.note_id_by_title("Note")
        # A second section, with its first note, to switch to.
        d.click(d.find("page tab", "+", within=d.main_window()))
        wait_until(lambda: "Section 2" in d.main_window().name, "Section 2 shown")
        model.add_section("Section 2")
        model.section = "Section 2"
        before = {first.id}
        second = model.new_note("First", "Section 2")
        wait_until(lambda: len(self.known_ids()) == 2, "the second section's note in the file")
        second.id = (self.known_ids() - before).pop()
        d.click(d.note_row("Note"))
        self.key("F2", "ctrl+a")
        self.type("First")
        self.key("Return")
        self.switch_section("Section 1")
        self.checkpoint("at the start")
        if self.faults:
            # The notebook an older copy of it would replace.
            stable_copy(self.path, os.path.join(self.notebook_disk.aside, "older.knb"))

    # -- storage faults

    def mount_disks(self):
        d = self.d
        self.notebook_disk = Disk(os.path.dirname(self.path), NOTEBOOK_DISK)
        d.on_stop.append(self.notebook_disk.close)
        self.settings_disk = Disk(os.path.join(d.env["XDG_CONFIG_HOME"], "Kestrin 8"),
                                  SETTINGS_DISK)
        d.on_stop.append(self.settings_disk.close)

    def fault_point(self, where):
        """A point where the harness may begin a storage fault, or end the one under way."""
        if not self.faults:
            return
        if self.fault is None:
            if self.frng.random() < BEGIN_CHANCE:
                self.begin_fault(where)
        elif self.frng.random() < END_CHANCE:
            self.end_fault(where)

    def begin_fault(self, where):
        (disk, kind), = self.frng.choices([f for f, _ in FAULTS], [w for _, w in FAULTS])
        self.model.remember()
        unfinished = (disk, kind) == ("notebook", "read-only") and \
            self.urng.random() < UNFINISHED_CHANCE
        self.fault = Fault(self.notebook_disk if disk == "notebook" else self.settings_disk,
                           kind, self.path, os.path.join(self.notebook_disk.aside, "older.knb"),
                           unfinished)
        self.fault.begin()
        self.met_fault = True
        self.model.faulty = disk == "notebook"
        self.injected.append(f"{disk} {kind}" + (" unfinished" if unfinished else ""))
        what = "file" if kind in ("moved", "deleted", "replaced") else "disk"
        self.event(f"{where}: the {disk} {what} {kind}")

    def end_fault(self, where):
        fault, self.fault = self.fault, None
        fault.end()
        if self.model.faulty:
            self.model.owed = self.model.current()
            self.disk_back = time.monotonic()
        self.model.faulty = False
        self.event(f"{where}: the {fault!r} fault ends")

    def end_fault_before_start(self):
        """The disk is back before the person starts the program again."""
        if self.fault is not None:
            self.end_fault("before the start")

    def answer_messages(self, when, wait=0.0):
        """The program's message boxes, each read, held to plain words, and closed as a person
        does: its one button, or the one that keeps the person's work. Returns what they said."""
        from gi.repository import GLib
        said = []
        deadline = time.monotonic() + wait
        while True:
            shown = self.message_shown()
            if shown is None:
                if time.monotonic() >= deadline:
                    return said
                time.sleep(0.2)
                continue
            box, text = shown
            try:
                buttons = [b for b in self.d.find_all("push button", within=box) if b.name]
                names = [b.name for b in buttons]
            except GLib.Error:
                continue  # closed as it was read: the next look tells what shows now
            if not buttons and time.monotonic() < deadline + SETTLE_SECONDS:
                # A box still being laid out (or taken down) names no button yet.
                time.sleep(0.3)
                continue
            self.event(f"the program says {text!r} {names} {when}")
            self.d.screenshot(f"message-{self.count}-{len(said)}")
            for internal in INTERNALS:
                if internal in text:
                    self.fail(f"a message shows {internal!r} {when}: {text!r}")
            if not buttons:
                self.fail(f"a message with no button to close it {when}: {text!r}")
            # By the names read above: the box's objects may answer no more.
            chosen = next((name for name in KEEP_WORK if name in names), None) or \
                ("OK" if "OK" in names else names[0])
            choice = buttons[names.index(chosen)]
            # Heard before the answer: the program may end on it.
            self.lost_with_program |= LOST_WITH_PROGRAM in text
            self.restored |= chosen == "Restore"
            self.stayed |= chosen == "Stay"
            said.append((text, chosen))
            try:
                self.d.click(choice)
            except GLib.Error:
                continue  # the box closed before the click: the next look tells what shows now
            if len(said) > 20:
                self.fail(f"a message keeps showing {when}: {text!r}")

            def closed():
                shown = self.message_shown()
                return shown is None or shown[1] != text

            # Asked of the windows anew: the closed box's own object may answer no more. The same
            # words again are the program's next message, which the loop answers in turn.
            with contextlib.suppress(JourneyFailure):
                wait_until(closed, "the message closed", timeout=2)
            time.sleep(0.3)

    def after_messages(self, step, what):
        """A step through menus and dialogs; where a message the program shows as the focus
        leaves the text (its save refused) closes the menu, the person reads it and tries
        once more."""
        try:
            return step()
        except JourneyFailure:
            if not self.faults or not self.answer_messages(f"as {what} opened"):
                raise
            return step()

    def glance(self, again):
        """A look at the screen before typing into the control just clicked, while the disk
        refuses writes: the click may have brought a message (a save of the text it left), which
        the person reads and closes before clicking again."""
        if self.met_fault and self.answer_messages("after the click", wait=0.7):
            again()

    def message_shown(self):
        """The program's message box showing now and its text: a dialog of labels, not the
        password prompt nor a file dialog, which their own steps answer."""
        from gi.repository import GLib
        for w in self.d.windows():
            try:
                if w.role not in ("dialog", "alert") or not w.showing or \
                        w.name == "Notebook Password":
                    continue
                if self.d.find_all("text", "File name:", within=w):
                    continue
                texts = [a.name for a in self.d.find_all("label", within=w) if a.name]
            except GLib.Error:
                continue  # closed while it was read: no message shows there now
            if texts:
                return w, " ".join(texts)
        return None

    def words_kept(self, note, before, when, said):
        """After keys typed while the disk refused writes: the editor shows every key, or, where a
        message took the keys typed while it showed, the rest; the person goes on from what the
        editor shows."""
        shown = plain(self.d.editor_text())
        wanted = plain(note.text)
        if shown == wanted or not said:
            return
        # A run of keys gone for each message, after what was there before: those it took.
        lead = 0
        while lead < min(len(shown), len(wanted)) and shown[lead] == wanted[lead]:
            lead += 1
        if lead >= len(plain(before)) - 1 and gaps(wanted[lead:], shown[lead:]) <= len(said):
            self.event(f"the messages took keys typed as they showed: the editor shows {shown!r}")
            note.text = shown
            return
        self.fail(f"{when}: the editor shows {shown!r}", note, {"text": shown})

    # -- actions

    def ensure_pick(self):
        """A note shown in the editor: the person clicks one when none is."""
        if self.model.current() is None:
            visible = self.model.visible()
            if not visible:
                return None
            self.click_note(self.rng.choice(visible), at_once=False)
        return self.model.current()

    def click_note(self, note, at_once):
        if not at_once:
            self.pause(0.2, 1.5)
        self.hand_on_row(note)
        self.model.pick(note)

    def hand_on_row(self, note):
        """A click on the note's row that is never the second of a double click, which would
        open or close its branch."""
        time.sleep(max(0.0, self.last_row_click + DOUBLE_CLICK_SECONDS - time.monotonic()))
        self.d.click(self.row(note))
        self.last_row_click = time.monotonic()

    def act_new_note(self, how=None, lead=()):
        """A new note; lead is a last burst of typing that the command follows at once (a run of
        xdotool's type ends its command line, so the burst goes first on its own)."""
        model = self.model
        if len(model.live(model.section)) >= MAX_NOTES_PER_SECTION:
            return self.act_click()
        current = model.current()
        how = how or self.rng.choice(("Ctrl+N", "Insert > Note", "the toolbar's New Note"))
        place = OUTLINE_ENTER.get(how, ("", "after"))[1]
        if how in OUTLINE_ENTER:
            if current is None:
                return
            # The keys go to the outline: the person's hand is on its row.
            self.hand_on_row(current)
        title = self.new_title()
        # A quick typist's title keys follow the click or key in one stream; a slower one looks
        # for the title's editor first.
        wait = 0 if self.rng.random() < 0.5 else self.rng.uniform(0.3, 1.5)
        self.say(f"new note by {how}, titled {title!r} " +
                 (f"{wait:.1f} s later" if wait else "at once"))
        before = self.known_ids()
        typing = ("type", "--delay", 40, "--", title)
        if how == "Ctrl+N":
            command = ("key", "ctrl+n")
        elif how == "Insert > Note":
            def open_insert():
                self.d.click(self.d.find("menu item", "Insert", within=self.d.find(
                    "menu bar", within=self.d.main_window())))
                return self.d._menu_entry("Note", 10)
            entry = self.after_messages(open_insert, "the Insert menu")
            command = ("mousemove", *entry.center(), "click", 1)
        elif how in OUTLINE_ENTER:
            command = ("key", OUTLINE_ENTER[how][0])
        else:
            button = self.d.find("push button", "New Note", within=self.d.find(
                "tool bar", "Standard", within=self.d.main_window()))
            command = ("mousemove", *button.center(), "click", 1)
        if lead:
            self.chain(*lead)
        if self.met_fault:
            # While the disk refuses writes the person looks before typing the title: a message
            # that the new note was refused takes the keys typed at it.
            self.chain(*command)
            if self.answer_messages("after the new note's command", wait=max(wait, 0.7)):
                if not self.d.row_shown(title):
                    self.event(f"the new note {title!r} refused")
                    self.checkpoint(f"after the new note {title!r} was refused")
                    return
            self.chain(*typing)
        elif wait:
            self.chain(*command)
            time.sleep(wait)
            self.chain(*typing)
        else:
            self.chain(*command, *typing)
        self.fault_point("before the Enter that ends the title")
        self.key("Return")
        if self.met_fault:
            said = self.answer_messages("after the new note", wait=ANSWER_SECONDS)
            if said and not self.d.row_shown(title):
                rows, = wait_until(lambda: (self.rows(),), "the outline's rows",
                                   timeout=SETTLE_SECONDS)
                known = [n.title for n in model.visible()]
                if len(rows) == len(known):
                    self.event(f"the new note {title!r} refused")
                    return
                picked = [t for t, s, _ in rows if s]
                if picked == [""] or len(rows) != len(known) + 1:
                    self.fail(f"after a new note the disk refused, the outline shows "
                              f"{[t for t, _, _ in rows]}, the person's notes are {known}")
                # The note was made, its title refused: it keeps the one the program gave it.
                self.event(f"the title {title!r} refused: the new note is {picked[0]!r}")
                title = picked[0]
        if current is None:
            # Nothing selected: the note goes after the row with the focus, at the end without it.
            anchor = model.anchor.get(model.section)
            current = anchor if anchor in model.live(model.section) else None
        note = model.new_note(title, model.section, after=current, place=place)
        self.learn_new_note(note, before)
        if self.met_fault:
            self.checkpoint(f"after the new note {title!r} met the disk")

    def chain(self, *args):
        """One run of xdotool: keys, moves and clicks with no pause between them."""
        _log(f"xdotool {' '.join(map(str, args))}")
        self.d.xdotool(*args)
        self.last_key = time.monotonic()

    def act_type(self):
        note = self.ensure_pick()
        if note is None:
            return
        model = self.model
        bursts = self.rng.randint(1, 3)
        at_start = bool(note.text) and self.rng.random() < 0.2
        if self.faults:
            # Keys that a message takes are judged from the end of the text.
            at_start = False
        before, said = note.text, []
        others = [n for n in model.visible() if n is not note]
        chance = self.rng.random() if others else 1.0
        then = self.rng.choice(others) if chance < 0.4 else None
        # Or a new note by Ctrl+N, its key at once after the last one.
        then_new = (0.4 <= chance < 0.5 and len(model.live(model.section)) < MAX_NOTES_PER_SECTION
                    and not self.leaves_out("type_then_new") and
                    not (self.fault and self.leaves_out("new_note_on_fault")))
        if self.leaves_out("type_then_click"):
            then = None
        self.say(f"type {bursts} burst(s) into {note.title!r}" + (" at its start" if at_start else "") +
                 (f", then click {then.title!r} at once" if then else "") +
                 (", then Ctrl+N at once" if then_new else ""))
        wait_until(lambda: self.shows_note(note), f"the editor showing {note.title!r}", timeout=SETTLE_SECONDS)
        self.d.click(self.d.editor())
        self.key("ctrl+Home" if at_start else "ctrl+End")
        caret = 0  # where text typed at the start goes: after what was typed before it
        for i in range(bursts):
            if self.faults:
                if i:
                    self.fault_point("between bursts")
                # A person who sees a message reads it before typing on.
                said += self.answer_messages(f"before burst {i + 1}")
                if said:
                    self.d.click(self.d.editor())
                    self.key("ctrl+End")
            words = self.words(1, 4)
            piece = words + " " if at_start else " " + words
            last = i + 1 == bursts
            if last and then is not None:
                # Found before the keys: the click follows the last key at once.
                place = self.row(then).center()
                self.chain("type", "--delay", 40, "--", piece)
                self.chain("mousemove", *place, "click", 1)
            elif not (last and then_new):
                self.type(piece)
            if at_start:
                note.text = note.text[:caret] + piece + note.text[caret:]
                caret += len(piece)
                note.caret_at_end = False
            else:
                note.text += piece
                note.caret_at_end = True
            note.touched = model.step
            if self.faults:
                # The file may hold the text as of any burst until the disk refuses.
                model.remember()
            if not last:
                self.pause(0, 2)
        if self.met_fault or said:
            said += self.answer_messages("after typing", wait=ANSWER_SECONDS)
            if then is None and not then_new:
                self.words_kept(note, before, f"after typing in {note.title!r}", said)
        if then is not None:
            self.switched(note, then, said)
            if said and model.current() is note:
                self.words_kept(note, before, f"after typing in {note.title!r}", said)
            self.checkpoint(f"after typing in {note.title!r} and clicking {then.title!r} at once")
        if then_new:
            self.act_new_note("Ctrl+N", lead=("type", "--delay", 40, "--", piece))
            self.checkpoint(f"after typing in {note.title!r} and a new note at once")

    def act_click(self):
        model = self.model
        others = [n for n in model.visible() if n is not model.current()]
        if not others:
            return
        target = self.rng.choice(others)
        at_once = self.rng.random() < 0.5
        self.say(f"click {target.title!r} in the outline " + ("at once" if at_once else "after a pause"))
        current = model.current()
        self.click_note(target, at_once)
        if self.faults and current is not None:
            self.switched(current, target, self.answer_messages("after the click",
                                                                wait=ANSWER_SECONDS))
        self.checkpoint(f"after switching to {target.title!r}")

    def switched(self, old, target, said):
        """After a click on another note: the program went to it, or, with a message that the
        notebook cannot be written, refused and stayed on the note the person is in."""
        self.model.pick(target)
        if not said:
            return
        try:
            rows = self.rows()
        except Exception:  # the outline changed under the walk
            time.sleep(0.5)
            rows = self.rows()
        # By the row's place, as two notes may share a title.
        picked = [(i, t) for i, (t, s, _) in enumerate(rows) if s]
        visible = self.model.visible()
        if old in visible and picked == [(visible.index(old), old.title)]:
            self.event(f"the switch to {target.title!r} refused: {old.title!r} stays")
            self.model.pick(old)

    def act_arrows(self):
        model = self.model
        note = self.ensure_pick()
        if note is None:
            return
        visible = model.visible()
        presses = [self.rng.choice(("Up", "Down")) for _ in range(self.rng.randint(1, 3))]
        self.say(f"arrows {' '.join(presses)} in the outline from {note.title!r}")
        self.hand_on_row(note)
        at = visible.index(note)
        for press in presses:
            self.key(press)
            at = max(0, at - 1) if press == "Up" else min(len(visible) - 1, at + 1)
            self.pause(0.1, 0.6)
        model.pick(visible[at])
        self.checkpoint(f"after the arrows landed on {visible[at].title!r}")

    def act_caret(self):
        note = self.ensure_pick()
        if note is None:
            return
        keys = [self.rng.choice(("ctrl+Left", "ctrl+Right", "ctrl+Up", "ctrl+Down", "Home", "End"))
                for _ in range(self.rng.randint(2, 5))]
        self.say(f"caret moves {' '.join(keys)} in {note.title!r}, then text at its end")
        wait_until(lambda: self.shows_note(note), f"the editor showing {note.title!r}", timeout=SETTLE_SECONDS)
        self.d.click(self.d.editor())
        for k in keys:
            self.key(k)
        self.key("ctrl+End")
        piece = " " + self.words(1, 2)
        self.type(piece)
        note.text += piece
        note.caret_at_end = True

    def act_rename(self):
        note = self.ensure_pick()
        if note is None:
            return
        title = self.new_title()
        then = self.rng.choice(("", "", "", "undo", "undo redo"))
        if (self.model.owed is not None or self.met_fault) and self.leaves_out("undo_while_owed"):
            then = ""
        self.say(f"F2 on {note.title!r}, renamed {title!r}" + (f", then {then}" if then else ""))
        self.hand_on_row(note)
        self.glance(lambda: self.hand_on_row(note))
        self.key("F2")
        self.key("ctrl+a")
        self.type(title)
        self.fault_point("before the Enter that ends the title")
        self.key("Return")
        old, note.title = note.title, title
        note.touched = self.model.step
        if self.met_fault:
            said = self.answer_messages("after the rename", wait=ANSWER_SECONDS)
            if said and not self.d.row_shown(title) and self.d.row_shown(old):
                self.event(f"the rename to {title!r} refused")
                note.title = old
                return
            if said:
                # The program may show its outline's first row selected meanwhile.
                self.checkpoint(f"after the rename to {title!r} met the disk")
                return
        for step in then.split():
            self.pause(0.3, 1.0)
            self.key("ctrl+z" if step == "undo" else "ctrl+y")
            note.title = old if step == "undo" else title
            wait_until(lambda: self.d.row_shown(note.title), f"{note.title!r} after {step}",
                       timeout=SETTLE_SECONDS)
            self.adopt_selection(f"after {step} of the rename")
            self.checkpoint(f"after {step} of the rename of {note.title!r}")

    def act_tag(self):
        note = self.ensure_pick()
        if note is None:
            return
        # The prompt, "Click to add tag..", follows the tags: the strip's right end, clear of
        # the tags and their remove marks.
        x, y, w, h = self.d.find("filler", "Tags", within=self.d.main_window()).extents()
        strip = (x + w - 20, y + h // 2)
        if note.tags and (self.rng.random() < 0.4 or len(note.tags) >= MAX_TAGS):
            # The strip shows the tags sorted: Backspace takes the last shown, not the last added.
            last = max(note.tags, key=str.lower)
            self.say(f"untag {last!r} from {note.title!r} by Backspace in the tag strip")
            wait_until(lambda: self.shows_note(note), f"the editor showing {note.title!r}", timeout=SETTLE_SECONDS)
            self.d.click(strip)
            self.glance(lambda: self.d.click(strip))
            self.key("BackSpace")
            if self.met_fault:
                # The strip stores the change at once: its refusal shows before the Escape.
                self.tag_refusal = self.answer_messages("after the Backspace", wait=0.7)
            self.key("Escape")
            note.tags.remove(last)
            if self.met_fault:
                self.tags_kept(note, untagged=last)
        else:
            tag = self.rng.choice([t for t in TAGS if t not in note.tags])
            self.say(f"tag {note.title!r} with {tag!r} through the tag strip")
            wait_until(lambda: self.shows_note(note), f"the editor showing {note.title!r}", timeout=SETTLE_SECONDS)
            self.d.click(strip)
            self.glance(lambda: self.d.click(strip))
            self.type(tag)
            self.key("Return")
            note.tags.append(tag)
            note.touched = self.model.step
            if self.met_fault:
                self.tags_kept(note)
            if self.rng.random() < 0.3 and not (self.fault and
                                                self.leaves_out("new_note_on_fault")):
                self.act_new_note("Insert > Note")
        note.touched = self.model.step

    def tags_kept(self, note, untagged=None):
        """A tag added or taken off while the disk refused writes: the person goes back to the
        text, reads the message, and the note carries what the Attributes pane shows, which
        must be the tags before or after the change."""
        self.d.click(self.d.editor())
        # The click leaves the caret where the hand landed, a picture's place perhaps.
        note.caret_at_end = False
        wanted = sorted(t.lower() for t in note.tags)
        kept = note.tags + [untagged] if untagged else note.tags[:-1]
        before = sorted(t.lower() for t in kept)

        def shown():
            text = self.d.attribute_text("Tags") or ""
            return sorted(t.strip().lower() for t in re.split(r"[,;]", text) if t.strip())

        # The strip stores its tags as it is left: the tags show, or a message says why not.
        try:
            wait_until(lambda: self.message_shown() or shown() == wanted,
                       "the tags shown or a message", timeout=SETTLE_SECONDS)
        except JourneyFailure:
            pass
        said = self.answer_messages("after the tags changed", wait=0.5) + self.tag_refusal
        self.tag_refusal = []
        tags = shown()
        if tags == wanted:
            return
        if said and tags == before:
            self.event(f"the tags of {note.title!r} stay {tags}")
            note.tags = kept
            return
        self.fail(f"the note shows the tags {tags}, the person gave it {wanted}", note)

    def act_drag(self):
        model = self.model
        visible = model.visible()
        pairs = [(a, b) for a in visible for b in visible if model.can_be_dragged_to(a, b)]
        if not pairs:
            return
        note, target = self.rng.choice(pairs)
        how = self.rng.choice(("child", "before", "after"))
        self.say(f"drag {note.title!r} onto {target.title!r} as " +
                 ("its child" if how == "child" else f"the sibling {how} it"))
        self.click_note(note, at_once=False)
        # Longer than a double click's interval: a second press would edit the title instead.
        self.pause(0.8, 1.5)
        source = self.row(note).center()
        row = self.row(target)
        x, y, w, h = row.extents()
        if how == "child":
            # The row's indent, left of its title, takes a drop as a child.
            end = (x - 10, y + h // 2)
        else:
            # The middle of what the list shows of the row: a narrow list, beside side panes,
            # shows less of a row than its width.
            end = (row.center()[0], y + (h // 4 if how == "before" else 3 * h // 4))
        # A quick hand leaves the dragged row at once; a slow one begins the drag inside it.
        quick = self.rng.random() < 0.5 or self.leaves_out("slow_drag")
        through = [(source[0], source[1] + (24 if end[1] > source[1] else -24))] if quick else []
        _log(f"a {'quick' if quick else 'slow'} hand")
        self.d.drag(source, end, through)
        if how == "child":
            model.move_child(note, target)
        else:
            model.move_sibling(note, target, before=how == "before")
        self.checkpoint(f"after dropping {note.title!r}")

    def act_move(self):
        """Move Up, Down, Left or Right on the picked note through Edit > Move or the Standard
        toolbar (the window manager keeps Ctrl+Alt with the arrows for its desktops), sometimes
        undone and redone at once."""
        model = self.model
        note = self.ensure_pick()
        if note is None:
            return
        siblings = model.siblings(note)
        at = siblings.index(note)
        ways = [w for w, can in (("Up", at > 0), ("Down", at + 1 < len(siblings)),
                                 ("Left", note.parent is not None), ("Right", at > 0)) if can]
        if not ways:
            return
        way = self.rng.choice(ways)
        by_menu = self.rng.random() < 0.5
        then = self.rng.choice(("", "", "undo", "undo redo"))
        if (self.model.owed is not None or self.met_fault) and self.leaves_out("undo_while_owed"):
            then = ""
        self.say(f"Move {way} on {note.title!r} " + ("by Edit > Move" if by_menu else "by the toolbar") +
                 (f", then {then}" if then else ""))
        self.click_note(note, at_once=False)
        self.pause(0.8, 1.5)
        if by_menu:
            self.d.menu("Edit", "Move", f"Move {way}")
        else:
            self.d.click(self.d.find("push button", f"Move {way}", within=self.d.find(
                "tool bar", "Standard", within=self.d.main_window())))
        self.last_key = time.monotonic()
        was = model.move_by_command(note, way)
        now = (note.parent, model.siblings(note).index(note))
        self.checkpoint(f"after Move {way} on {note.title!r}")
        for step in then.split():
            self.pause(0.3, 1.0)
            self.key("ctrl+z" if step == "undo" else "ctrl+y")
            model.place(note, *(was if step == "undo" else now))
            self.adopt_selection(f"after {step} of the move")
            self.checkpoint(f"after {step} of Move {way} on {note.title!r}")

    def act_outline_keys(self):
        """Left and Right in the outline: a note's branch closes and opens, or the selection
        goes to its parent or its first child; or a new note by Enter with its modifiers."""
        model = self.model
        note = self.ensure_pick()
        if note is None:
            return
        if self.rng.random() < 0.4:
            return self.act_new_note(self.rng.choice(sorted(OUTLINE_ENTER)))
        presses = [self.rng.choice(("Left", "Right", "Up", "Down")) for _ in range(self.rng.randint(1, 3))]
        self.say(f"keys {' '.join(presses)} in the outline from {note.title!r}")
        self.hand_on_row(note)
        for press in presses:
            self.key(press)
            if press in ("Up", "Down"):
                visible = model.visible()
                at = visible.index(note)
                note = visible[max(0, at - 1) if press == "Up" else min(len(visible) - 1, at + 1)]
            elif press == "Left":
                if note.kids and note.expanded:
                    note.expanded = False
                elif note.parent is not None:
                    note = note.parent
            elif note.kids:
                if note.expanded:
                    note = note.kids[0]
                else:
                    note.expanded = True
            model.pick(note)
            self.pause(0.1, 0.6)
        self.checkpoint(f"after the keys landed on {note.title!r}")

    def act_delete(self):
        model = self.model
        candidates = [n for n in model.visible()]
        if len(model.live(model.section)) < 2:
            return
        note = self.rng.choice(candidates)
        then = self.rng.choice(("", "undo", "undo redo", "undo redo undo"))
        if (self.model.owed is not None or self.met_fault) and self.leaves_out("undo_while_owed"):
            then = ""
        self.say(f"Delete {note.title!r}" + (f", then {then}" if then else ""))
        self.click_note(note, at_once=False)
        self.key("Delete")
        question = self.d.window("Kestrin")
        self.d.click(self.d.find("push button", "Move to Trash", within=question))
        self.d.window_closed("Kestrin")
        model.delete(note)
        wait_until(lambda: self.rows_of_title(note.title), f"{note.title!r} gone from the outline",
                   timeout=SETTLE_SECONDS)
        self.adopt_selection("after the delete")
        for step in then.split():
            self.pause(0.3, 1.0)
            if step == "undo":
                self.key("ctrl+z")
                model.undo_delete()
                wait_until(lambda: self.rows_of_title(note.title), f"{note.title!r} back after Undo",
                           timeout=SETTLE_SECONDS)
            else:
                self.key("ctrl+y")
                model.redo_delete()
                wait_until(lambda: self.rows_of_title(note.title), f"{note.title!r} gone after Redo",
                           timeout=SETTLE_SECONDS)
            self.adopt_selection(f"after {step}")
        self.checkpoint(f"after deleting {note.title!r} and {then or 'nothing more'}")

    def rows_of_title(self, title):
        """The outline shows as many rows of the title as the model has notes of it in view:
        another note may share the title (one the program gave a note whose title was
        refused)."""
        wanted = [n.title for n in self.model.visible()].count(title)
        return [t for t, _, _ in self.rows()].count(title) == wanted

    def switch_section(self, name):
        self.d.click(self.d.find("page tab", name, within=self.d.main_window()))
        self.model.section = name
        wait_until(lambda: f"{name} - Kestrin" in self.d.main_window().name, f"{name} shown",
                   timeout=SETTLE_SECONDS)
        self.adopt_if_unsure()

    def unpicked_unsure(self):
        """A section where the person had picked nothing opens on a note of the program's
        choosing."""
        self.model.unsure |= {s for s in self.model.sections if self.model.shown.get(s) is None}

    def adopt_if_unsure(self):
        """A section not seen since a kill shows what the program last kept of it."""
        section = self.model.section
        if section in self.model.folds_unsure:
            time.sleep(1)
            self.adopt_folds()
        if section in self.model.unsure:
            time.sleep(1)
            self.adopt_selection(f"in {section!r}, first seen since the kill")

    def adopt_folds(self):
        """Which notes show their children is kept as the view is left: after a kill the
        program shows what it kept last, and the model takes it from the screen."""
        model = self.model
        tops = {n.title for n in model.roots[model.section]}
        # The outline has its rows once the section's top notes show.
        rows = wait_until(lambda: tops <= {t for t, _, _ in self.rows()} and self.rows(),
                          "the outline's top rows", timeout=SETTLE_SECONDS) if tops else []
        shown = [t for t, _, _ in rows]

        # Titles repeat ("Note" again and again), so a branch is open where the rows, top to
        # bottom, are the model's drawn with it open: each fold tried until the rows agree.
        def place(notes, at):
            """Each index past these notes' rows from at, with the folds that draw them so."""
            if not notes:
                yield at
                return
            first, rest = notes[0], notes[1:]
            if at >= len(shown) or shown[at] != first.title:
                return
            for expanded in ((True, False) if first.kids else (first.expanded,)):
                first.expanded = expanded
                for after in (place(first.kids, at + 1) if first.kids and expanded else
                              iter((at + 1,))):
                    yield from place(rest, after)

        if not any(end == len(shown) for end in place(model.roots[model.section], 0)):
            _log(f"the outline's rows {shown} are none of the model's folds")
        model.folds_unsure.discard(model.section)

    def act_section(self):
        model = self.model
        other = next(s for s in model.sections if s != model.section)
        by_key = self.rng.random() < 0.4
        self.say(f"switch to {other!r}" + (" by Ctrl+Tab from the outline" if by_key else " by its tab"))
        if by_key:
            current = self.ensure_pick()
            if current is not None:
                self.hand_on_row(current)
            self.key("ctrl+Tab")
            model.section = other
            wait_until(lambda: f"{other} - Kestrin" in self.d.main_window().name, f"{other} shown",
                       timeout=SETTLE_SECONDS)
            self.adopt_if_unsure()
        else:
            self.switch_section(other)
        self.checkpoint(f"after switching to {other!r}")

    def wait_shown(self, when):
        """After a start or an open: the notebook's section and its note on the screen."""
        model = self.model
        wait_until(lambda: f"{model.section} - Kestrin" in self.d.main_window(timeout=60).name,
                   f"{model.section} shown {when}", timeout=60)

    def act_reopen(self):
        self.say("File > Close Notebook, then File > Open Notebook... with its path")
        self.d.menu("File", "Close Notebook")
        wait_until(lambda: self.d.main_window().name == "Kestrin", "the notebook closed", timeout=60)
        self.probe("with the notebook closed")
        self.d.menu("File", "Open Notebook...")
        dialog = self.file_dialog()
        self.d.type_into(self.d.find("text", "File name:", within=dialog), self.path)
        time.sleep(0.5)
        self.key("Return")
        if self.protected:
            # A password change the disk refused leaves the notebook protected.
            wait_until(self.give_password, "the password prompt", timeout=30)
        self.unpicked_unsure()
        self.wait_shown("after opening again")
        self.adopt_if_unsure()
        self.checkpoint("after closing and opening the notebook")
        self.type_after_start()

    def file_dialog(self):
        def pick():
            for w in self.d.windows():
                if w.role in ("dialog", "frame") and w.showing and not w.name.endswith("Kestrin"):
                    if self.d.find_all("text", "File name:", within=w):
                        return w
            return None
        return wait_until(pick, "the file dialog")

    def type_after_start(self):
        """Sometimes the person types at once, trusting the caret to be back in the note's text
        at its end."""
        note = self.model.current()
        if self.rng.random() < 0.5 or note is None or not note.caret_at_end or self.leaves_out("type_after_start"):
            return
        piece = " " + self.words(1, 2)
        self.say(f"type {piece!r} at once into {note.title!r}, where the caret was")
        self.type(piece)
        note.text += piece
        self.checkpoint("after typing where the caret was")

    def act_exit(self):
        self.say("File > Exit, then start again")
        if not self.faults:
            self.d.exit_program()
            self.d.start_kestrin()
            self.unpicked_unsure()
            self.wait_shown("after the new start")
            self.adopt_if_unsure()
            self.checkpoint("after File > Exit and a new start")
            self.type_after_start()
            return
        if self.end_program("File > Exit"):
            self.restart("after File > Exit")

    def act_terminate(self):
        """SIGTERM, as the session's end sends it, then a start from the launcher."""
        self.say("SIGTERM, then start again from the launcher")
        if self.end_program("SIGTERM"):
            self.restart("after SIGTERM")

    def end_program(self, how):
        """File > Exit or SIGTERM, each message answered as a person who keeps their work would:
        True once the program ended (with 0), False where it offered to stay and the person
        stayed."""
        d = self.d
        if how == "SIGTERM":
            os.kill(d.kestrin.pid, signal.SIGTERM)
        else:
            self.after_messages(lambda: d.menu("File", "Exit"), "File > Exit")
        self.lost_with_program = False
        self.stayed = False
        deadline = time.monotonic() + 60
        while d.running():
            try:
                self.answer_messages(f"at {how}")
            except Exception:  # the program ended under the walk
                time.sleep(0.5)
                if d.running() and not self.stayed:
                    raise
            if self.stayed:
                time.sleep(2)
                if d.running():
                    self.event("the person stays")
                    self.checkpoint(f"after staying at {how}")
                    return False
            if time.monotonic() > deadline:
                self.fail(f"the program did not end within 60 s of {how}")
            time.sleep(0.2)
        code = d.wait_for_exit(10)
        if code != 0:
            self.fail(f"the program ended with {code} on {how}")
        return True

    def restart(self, when, killed=False):
        """A start from the launcher after the program ended; what the disk never took is gone
        where the program was killed, or said it closes without it."""
        model = self.model
        lost = model.faulty
        owed, model.owed = model.owed, None
        # Settings that could not be written as the program ended leave it what it kept before.
        unwritten = self.fault is not None and self.fault.disk is self.settings_disk
        self.end_fault_before_start()
        stale = killed or unwritten
        self.restored = False
        self.start_from_launcher(when, unwritten)
        if stale or self.opened_by_hand:
            model.unsure = set(model.sections)
            for note in model.notes:
                note.caret_at_end = False
            model.folds_unsure = set(model.sections)
            if not self.opened_by_hand:
                self.wait_shown_any()
            time.sleep(1)
            self.adopt_folds()
            self.adopt_selection(f"at the start {when}")
        else:
            self.unpicked_unsure()
            self.wait_shown(when)
            self.adopt_if_unsure()
        if lost and not self.restored:
            self.take_back_lost(when, known=None if killed else self.lost_with_program)
        elif owed is not None and killed:
            held = self.stored().get(owed.id)
            if held is not None and any(held[k] != owed.view()[k]
                                        for k in ("title", "text", "tags")):
                self.fail(f"{when}: what was typed while the disk refused writes was still not "
                          f"stored {time.monotonic() - self.disk_back:.0f} s after it took writes "
                          "again, and the kill took it", owed, held)
        self.check_leftovers(when)
        self.checkpoint(f"{when} and a new start")
        if not stale:
            self.type_after_start()

    def start_from_launcher(self, when, unwritten=False):
        """As a person starts the program: from the desktop's launcher, with no path. Where no
        notebook shows, the person opens theirs by File > Open Notebook...; that is the
        program's fault unless its settings could not be written as it ended."""
        d = self.d
        d.start_kestrin()
        self.opened_by_hand = False

        def shown():
            # What the program offers back or says as it starts.
            self.answer_messages(f"at the start {when}")
            self.give_password()
            name = d.main_window(timeout=60).name
            if any(f"{s} - Kestrin" in name for s in self.model.sections):
                return "the notebook"
            if any(w.name == "Welcome to Kestrin" and w.showing for w in d.windows()):
                return "the Welcome"
            return None

        try:
            what = wait_until(shown, f"the notebook or the Welcome {when}", timeout=20)
        except JourneyFailure:
            what = "no notebook"
        if what == "the notebook":
            return
        self.event(f"the start {when} shows {what}")
        if not unwritten:
            self.known("exit-recovery", f"the start {when} from the launcher shows {what} instead "
                       "of the notebook")
        if what == "the Welcome":
            d.skip_welcome()
        self.answer_messages("at the start without the notebook", wait=1)
        d.menu("File", "Open Notebook...")
        dialog = self.file_dialog()
        d.type_into(d.find("text", "File name:", within=dialog), self.path)
        time.sleep(0.5)
        self.key("Return")
        self.opened_by_hand = True
        self.wait_shown_any()

    def give_password(self):
        """The protected notebook's password prompt answered; False while none shows."""
        d = self.d
        prompt = next((w for w in d.windows() if w.name == "Notebook Password" and w.showing), None)
        if prompt is None:
            return False
        d.type_into(d.find("password text", "Enter Password:", within=prompt), PASSWORD)
        self.key("Return")
        d.window_closed("Notebook Password", timeout=30)
        return True

    def known(self, waits_for, what):
        """A fault of the program that a change under way mends: recorded, and the session goes
        on; the journey ends as waiting."""
        _log(f"KNOWN FAULT (waits for {waits_for}): {what}")
        self.event(f"known fault, waits for {waits_for}: {what}")
        _waiting.append((waits_for, what))
        self.found.append(what)

    def take_back_lost(self, when, known):
        """The notes as the file holds them where it holds a view the person gave them before
        the disk refused writes: what was typed since is gone with the program."""
        model = self.model
        if self.reading() is None:
            # A file that cannot be read (deleted) tells nothing of what it lost: the screen is
            # held to the model as it is.
            return
        stored = self.stored()
        self.learn_late(stored)
        lost = []
        model.faulty = True
        try:
            for note in list(model.notes):
                if note.deleted:
                    continue
                if note.id is None:
                    lost.append(f"the note {note.title!r}")
                    model.drop(note)
                    continue
                held = stored.get(note.id)
                if held is None:
                    continue
                view = {k: held[k] for k in ("title", "text", "tags")}
                if any(note.view()[k] != view[k] for k in view) and model.may_hold(note, view):
                    lost.append(f"{note.title!r} as {note.view()} (the file: {view})")
                    model.take_back(note, view)
        finally:
            model.faulty = False
        if not lost:
            return
        self.event(f"gone with the program {when}: {'; '.join(lost)}")
        if known:
            self.known("exit-recovery", f"the end {when} dropped what the disk refused: "
                       f"{'; '.join(lost)}")

    def backup_running(self):
        """Whether a backup's temporary copy stands in the program's data folder."""
        data = os.path.join(self.d.env["XDG_DATA_HOME"], "Kestrin 8")
        for folder, subfolders, names in os.walk(data):
            subfolders[:] = [s for s in subfolders if s != "QtWebEngine"]
            if any(name.endswith(".tmp") for name in names):
                return True
        return False

    def check_leftovers(self, when):
        """A start finishes or removes what an end left half done: no temporary file, and no
        plain copy of a protected notebook."""
        home = self.d.home

        def left():
            found = []
            for folder, subfolders, names in os.walk(home):
                subfolders[:] = [s for s in subfolders if s not in ("QtWebEngine", ".cache")
                                 and not s.endswith(".aside")]
                for name in names:
                    if name.startswith(HARNESS_FILES):
                        continue
                    if name.endswith((".tmp", ".bak")) or ".kbk-" in name:
                        found.append(os.path.relpath(os.path.join(folder, name), home))
            return found

        deadline = time.monotonic() + SETTLE_SECONDS
        while left():
            if time.monotonic() > deadline:
                self.fail(f"temporary files survive the start {when}: {left()}")
            time.sleep(0.5)
        self.check_plain_copies(f"the start {when}")

    def act_kill(self):
        rest = self.rng.uniform(0.5, 1.5)
        # With faults, sometimes as a backup copies the notebook (one a minute, after changes).
        backup = self.faults and self.frng.random() < 0.3
        self.say(f"kill -9 {rest:.1f} s after the last key" +
                 (", or as a backup runs" if backup else "") + ", then start from the launcher")
        time.sleep(max(0.0, self.last_key + rest - time.monotonic()))
        if backup:
            try:
                wait_until(self.backup_running, "a backup under way", timeout=8, poll=0.05)
                self.event("a backup is under way")
            except JourneyFailure:
                pass
        os.kill(self.d.kestrin.pid, signal.SIGKILL)
        code = self.d.wait_for_exit(30)
        if code != -signal.SIGKILL:
            self.fail(f"the program ended with {code} on kill -9")
        # What each section shows, which branches are open and where each caret stands are what
        # the program kept last, before the kill: the person takes them from the screen.
        self.restart("after kill -9", killed=True)

    def wait_shown_any(self):
        """After a kill the settings are the last written: any of the notebook's sections."""
        def shown():
            name = self.d.main_window(timeout=60).name
            return next((s for s in self.model.sections if f"{s} - Kestrin" in name), None)
        self.model.section = wait_until(shown, "the notebook shown after the kill", timeout=60)

    def act_paste(self):
        """Ctrl+V at the end of the note's text: words from another program, or a picture; and
        sometimes words typed at once after it."""
        note = self.ensure_pick()
        if note is None:
            return
        picture = self.rng.random() < 0.4
        size = self.rng.choice(((300, 200), (700, 500), (900, 700)))
        words = self.words(2, 6)
        after = " " + self.words(1, 2) if self.rng.random() < 0.6 else ""
        self.say(f"paste {'a %dx%d picture' % size if picture else repr(words)} at the end of "
                 f"{note.title!r}" + (f", then {after!r} at once" if after else ""))
        wait_until(lambda: self.shows_note(note), f"the editor showing {note.title!r}",
                   timeout=SETTLE_SECONDS)
        self.d.click(self.d.editor())
        self.key("ctrl+End")
        before = note.text
        said = self.answer_messages("before the paste") if self.faults else []
        if not picture:
            # The pasted words go after a space the person types.
            self.type(" ")
        with clipboard(self.d, "image/png" if picture else "text/plain",
                       self.picture(size) if picture else words):
            self.key("ctrl+v")
            if after:
                self.type(after)
            # The other program stays until the paste has its data.
            time.sleep(1)
        if not picture:
            note.text += " " + words
            if self.faults:
                self.model.remember()
        note.text += after
        note.caret_at_end = True
        note.touched = self.model.step
        if self.faults:
            said += self.answer_messages("after the paste", wait=ANSWER_SECONDS)
            self.words_kept(note, before, f"after the paste into {note.title!r}", said)
        self.checkpoint(f"after the paste into {note.title!r}")

    def picture(self, size):
        """A picture of noise, which no compression makes small."""
        if size not in self.pictures:
            self.pictures[size] = subprocess.run(
                ["convert", "-size", f"{size[0]}x{size[1]}", "xc:", "+noise", "Random", "png:-"],
                capture_output=True, check=True, timeout=60).stdout
        return self.pictures[size]

    def act_import(self):
        """File > Import..., Folder (normal): a folder holding one text file becomes a note with
        the file's note under it, where the program puts it; refused whole, with its message,
        while the disk refuses writes."""
        model = self.model
        self.imports += 1
        name = f"Folder {self.imports}"
        folder = os.path.join(self.d.home, "Imports", name)
        os.makedirs(folder)
        words = self.words(2, 5)
        file_title = f"Words {self.imports}.txt"
        with open(os.path.join(folder, file_title), "w") as f:
            f.write(words + "\n")
        self.say(f"File > Import... the folder {name!r} with {file_title!r}")
        self.after_messages(lambda: self.d.import_folder(folder), "File > Import...")
        self.last_key = time.monotonic()
        said = self.answer_messages("after the import",
                                    wait=ANSWER_SECONDS if self.met_fault else 0.5)

        def imported():
            stored = self.stored()
            return next(((i, h, stored) for i, h in stored.items()
                         if h["mine"] and h["title"] == name), None)

        try:
            note_id, held, stored = wait_until(
                imported, f"the imported {name!r} in the file",
                timeout=5 if self.met_fault else SETTLE_SECONDS * 3)
        except JourneyFailure:
            if not said and self.reading() is not None:
                raise
            self.event(f"the import of {name!r} refused")
            self.checkpoint(f"after the import of {name!r} was refused")
            return
        parent = model.by_id(held["parent"]) if held["parent"] else None
        siblings = parent.kids if parent else model.roots[model.section]
        order = [i for _, i in sorted((h["position"], i) for i, h in stored.items()
                                      if h["mine"] and h["section"] == held["section"]
                                      and h["parent"] == held["parent"])]
        at = sum(1 for n in siblings if n.id in order[:order.index(note_id)])
        # The import takes the place of a new section's empty note that nobody touched.
        for gone in [n for n in model.live(model.section) if n.id not in stored]:
            if gone.title == "Note" and not gone.text and not gone.tags and not gone.kids and \
                    gone.touched == 0:
                self.event(f"the import took the place of the untouched empty {gone.title!r}")
                model.drop(gone)
        siblings = parent.kids if parent else model.roots[model.section]
        at = sum(1 for n in siblings if n.id in order[:order.index(note_id)])
        note = model.add_imported(name, model.section, parent, at, [(file_title, words)])
        note.id = note_id
        kid_id = next((i for i, h in stored.items() if h["parent"] == note_id), None)
        note.kids[0].id = kid_id
        time.sleep(1)
        self.adopt_selection("after the import")
        self.checkpoint(f"after the import of {name!r}")

    def act_protect(self):
        """File > Password Protection...: a password added and the file encrypted, sometimes
        killed as it works; a start from the launcher asks for the password; no plain copy of the
        notebook stays; the password taken off again, as a person who only tried it does.
        Where the disk refused that before, the person only takes the password off now."""
        kill = self.frng.random() < 0.4 if self.faults else self.rng.random() < 0.3
        delay = self.rng.uniform(0.0, 2.0)
        if self.protected:
            # A take-off the disk refused left the password on: the box shows set.
            self.say("File > Password Protection..., the password left on taken off")
            self.protection(False, False, 0)
            self.checkpoint("after Password Protection")
            return
        self.say("File > Password Protection..., a password added" +
                 (f", kill -9 {delay:.1f} s after OK" if kill else "") + ", then taken off")
        self.protection(True, kill, delay)
        if self.protected:
            self.protection(False, False, 0)
        self.checkpoint("after Password Protection")

    def protection(self, on, kill, delay):
        d = self.d
        self.after_messages(lambda: d.menu("File", "Password Protection..."),
                            "File > Password Protection...")
        dialog = d.window("Password Protection")
        box = d.find("check box", "Protect this notebook with a password", within=dialog)
        d.click(box)
        wait_until(lambda: box.checked == on, "the check box " + ("set" if on else "cleared"))
        if on:
            for field in ("Password:", "Confirm password:"):
                edit = d.find("password text", field, within=dialog)
                wait_until(lambda: edit.enabled, f"the {field} field enabled")
                d.click(edit)
                d.type(PASSWORD)
        self.fault_point("before OK in Password Protection")
        d.click(d.find("push button", "OK", within=dialog))
        if kill:
            time.sleep(delay)
            os.kill(d.kestrin.pid, signal.SIGKILL)
            d.wait_for_exit(30)
            self.event(f"killed {delay:.1f} s after OK")
            self.protected = self.encrypted()
            self.restart("after the kill in Password Protection", killed=True)
            return
        said = self.answer_messages("after Password Protection", wait=ANSWER_SECONDS)

        def done():
            return self.encrypted() == on

        try:
            wait_until(done, "the notebook file " + ("encrypted" if on else "plain"), timeout=60)
        except JourneyFailure:
            if not said:
                raise
            self.event("Password Protection refused")
        d.window_closed("Password Protection", timeout=30)
        self.protected = self.encrypted()
        self.check_plain_copies("after Password Protection")

    def encrypted(self):
        """Whether the program's own notebook file is encrypted (not the file another put at
        its name); as it was while no file of it can be read."""
        path = self.program_file()
        if path is None:
            return self.protected
        with open(path, "rb") as f:
            return not f.read(len(PLAIN_DATABASE)).startswith(PLAIN_DATABASE)

    def check_plain_copies(self, when):
        """A protected notebook leaves no plain copy of itself beside it."""
        if not self.protected:
            return
        folder = os.path.dirname(self.path)
        plain_copies = []
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if name.startswith(HARNESS_FILES) or not os.path.isfile(path):
                continue
            # The older notebook the harness put at the notebook's name is none of the program's.
            if path == self.path and self.program_file() != self.path:
                continue
            with open(path, "rb") as f:
                if f.read(len(PLAIN_DATABASE)) == PLAIN_DATABASE:
                    plain_copies.append(name)
        if plain_copies:
            self.fail(f"a plain copy of the protected notebook survives {when}: {plain_copies}")

    def act_dialog(self):
        path, title = self.rng.choice(DIALOGS)
        # Insert > Date and Time... puts a date where the caret is: the person puts it in the
        # text first, at its end (with the keys in the tag strip the entry is grayed).
        note = self.ensure_pick() if title == "Date and Time" else None
        self.say(f"{' > '.join(path)} opened and cancelled" +
                 (f", the caret at the end of {note.title!r}" if note else ""))
        if note is not None:
            wait_until(lambda: self.shows_note(note), f"the editor showing {note.title!r}",
                       timeout=SETTLE_SECONDS)
            self.d.click(self.d.editor())
            self.key("ctrl+End")
            note.caret_at_end = True
        self.after_messages(lambda: self.d.menu(*path), " > ".join(path))
        self.d.window(title)
        self.pause(0.2, 1.0)
        self.key("Escape")
        self.d.window_closed(title)

    ACTIONS = (("act_type", 24), ("act_new_note", 12), ("act_click", 14), ("act_arrows", 6),
               ("act_caret", 4), ("act_rename", 6), ("act_tag", 8), ("act_drag", 6),
               ("act_delete", 4), ("act_section", 4), ("act_reopen", 2), ("act_exit", 2),
               ("act_kill", 2), ("act_dialog", 3), ("act_move", 4), ("act_outline_keys", 5))

    # While the harness holds a storage fault: what the person does as it happens.
    FAULT_ACTIONS = (("act_type", 24), ("act_paste", 8), ("act_new_note", 10), ("act_click", 12),
                     ("act_rename", 6), ("act_tag", 5), ("act_exit", 3), ("act_terminate", 3),
                     ("act_kill", 3), ("act_import", 2), ("act_protect", 2))
    # In a session with storage faults, also on a good disk.
    WITH_FAULTS = (("act_paste", 6), ("act_terminate", 2), ("act_import", 2), ("act_protect", 2))

    @staticmethod
    def leaves_out(action):
        """KESTRIN_SIM_LEAVE_OUT names actions to leave out (by comma), to find which step a
        fault needs while replaying a seed; a session without it is another session."""
        return action in os.environ.get("KESTRIN_SIM_LEAVE_OUT", "").split(",")

    def step(self):
        self.model.step += 1
        table = self.ACTIONS + self.ROOM_ACTIONS
        if self.faults:
            self.fault_point("at the step's start")
            self.met_fault = self.fault is not None
            # A person reads a message that shows before doing anything else.
            self.answer_messages("at the step's start")
            table = self.FAULT_ACTIONS if self.fault else table + self.WITH_FAULTS
            if self.fault and self.leaves_out("new_note_on_fault"):
                table = [a for a in table if a[0] != "act_new_note"]
        names = [a for a, _ in table]
        weights = [w for _, w in table]
        action = self.rng.choices(names, weights)[0]
        if not self.leaves_out(action):
            getattr(self, action)()
        if self.met_fault and self.d.running():
            self.answer_messages(f"after step {self.count}", wait=ANSWER_SECONDS)
        self.probe(f"after step {self.count}")


def journey(d, args):
    seed = int(os.environ.get("KESTRIN_SIM_SEED", args.seed))
    seconds = float(os.environ.get("KESTRIN_SIM_SECONDS", 0) or 0)
    faults = args.faults or os.environ.get("KESTRIN_SIM_FAULTS", "") not in ("", "0")
    person = Person(d, seed, d.notebook_path("Journal"), faults)
    started = time.monotonic()
    _log(f"seed {seed}, " + (f"for {seconds:.0f} s" if seconds else f"{args.steps} steps") +
         (", with storage faults" if faults else ""))
    try:
        person.begin()
        while (time.monotonic() - started < seconds) if seconds else person.count < args.steps:
            person.step()
        person.say("File > Exit at the end")
        if faults:
            person.end_fault_before_start()
            person.checkpoint("before the last exit")
            # With the disk back, the exit stores what the editor holds; a person offered to
            # stay tries again.
            if not any(person.end_program("File > Exit") for _ in range(3)):
                person.fail("the program keeps offering to stay at File > Exit with the disk "
                            "taking writes")
            person.model.owed = None
            if person.lost_with_program:
                person.take_back_lost("at the last exit", known=True)
        else:
            d.exit_program()
        found = person.file_differs()
        if found:
            message, note, stored = found
            person.fail(f"after the last exit: {message}", note, stored)
    except Exception:
        print(f"\nThe session of seed {seed} (replay: KESTRIN_SIM_SEED={seed}" +
              (" KESTRIN_SIM_FAULTS=1" if faults else "") + f"), {person.count} steps:", flush=True)
        for line in person.steps:
            print("  " + line, flush=True)
        raise
    print(f"seed {seed}: {person.count} steps in {time.monotonic() - started:.0f} s, "
          "every checkpoint held" + (f"; {len(person.injected)} storage faults: "
                                     f"{', '.join(person.injected)}" if faults else ""), flush=True)
    for what in person.found:
        print(f"seed {seed}: known fault: {what}", flush=True)


def arguments(parser):
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--steps", type=int, default=40)
    parser.add_argument("--faults", action="store_true",
                        help="storage faults: the notebook's disk fills, turns read-only (at "
                             "times in the middle of a write), its file is moved, deleted or "
                             "replaced, the settings folder fills or turns read-only (needs "
                             "the superuser)")


run(journey, arguments)
