#!/usr/bin/python3
"""A person's everyday session, drawn at random from a seed: new notes by Ctrl+N, Insert > Note,
the toolbar and Enter with its modifiers in the outline, their titles typed at once, text typed
in bursts with pauses, other notes clicked at once or after a pause, arrows in the outline (Left
and Right closing and opening branches) and Ctrl+arrows in the text, F2 renames, tags added and
taken off through the tag strip, notes dragged onto a note and beside it, moved up, down, left
and right by Edit > Move and the toolbar, Delete, renames and moves with Undo and Redo, sections
switched, the notebook closed and opened again, File > Exit and a new start, kill -9, and
dialogs opened and cancelled.

A model keeps what the notebook must hold after each step: each note's title, text, tags,
parent and place, and the note each section shows, which only the person picks. At each
checkpoint (a switch of note or section, a close, an exit, a start, a kill) the notebook file
and the screen are held against the model. Every step also fails on a frozen window (no
accessibility answer within 2 s), a message box nobody asked for, or a crash.

    KESTRIN_SIM_SEED=7 KESTRIN_SIM_SECONDS=900 /usr/bin/python3 tests/journeys/simulator.py \\
        --program build/app/kestrin --output /tmp/sim

A failure prints the seed and the numbered steps; the same seed draws the same session, as
every choice comes from the seed and the model, never from the screen.
"""

import os
import random
import signal
import time

from journey import Accessible, JourneyFailure, _log, run, wait_until
from person_model import TRASH, Model, plain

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
OUTLINE_ENTER = {"Enter in the outline": ("Return", "after"),
                 "Shift+Enter in the outline": ("shift+Return", "before"),
                 "Ctrl+Enter in the outline": ("ctrl+Return", "last child"),
                 "Ctrl+Shift+Enter in the outline": ("ctrl+shift+Return", "first child")}


class Person:
    def __init__(self, d, seed, path):
        self.d = d
        self.seed = seed
        self.rng = random.Random(seed)
        self.model = Model()
        self.path = path
        self.steps = []
        self.titles_made = 0
        self.last_key = time.monotonic()
        self.last_row_click = 0.0

    # -- the person's record

    def say(self, what):
        self.steps.append(f"{len(self.steps) + 1}. {what}")
        _log(f"STEP {self.steps[-1]}")

    def fail(self, message, note=None, stored=None):
        lines = [f"seed {self.seed}, step {len(self.steps)}: {message}"]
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

    def rows(self):
        """The outline's rows as shown: (title, selected), top to bottom."""
        table = self.d.notes().obj.queryTable()
        result = []
        for row in range(table.nRows):
            for column in range(table.nColumns):
                cell = table.getAccessibleAt(row, column)
                if cell is None:
                    continue
                cell = Accessible(cell)
                if cell.showing:
                    result.append((cell.name, cell.has_state("selected"), cell.has_state("focused")))
                    break
        return result

    def row(self, note):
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
        if strangers:
            self.d.screenshot(f"stranger-{len(self.steps)}")
            self.fail(f"a window nobody opened shows {when}: {strangers}")

    # -- the file

    def stored(self):
        """The notebook as the file holds it: by note id, its section, parent, place, title,
        text and tags."""
        nb = self.d.notebook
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

    def file_differs(self):
        """The first difference of the file from the model: (message, note, file view), or
        None."""
        stored = self.stored()
        model = self.model
        for note in model.notes:
            if note.id is None:
                continue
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
            for parent in [None] + model.live(section):
                kids = parent.kids if parent else model.roots[section]
                ids = [k.id for k in kids]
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

    def checkpoint(self, when):
        """The file and the screen hold what the model holds, within SETTLE_SECONDS."""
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
                if time.monotonic() > deadline:
                    message, note, stored = found
                    self.fail(f"{when}: the {what}: {message}", note, stored)
                time.sleep(0.3)
        _log(f"checkpoint {when}: file and screen hold the model")

    # -- learning the file's ids

    def learn_new_note(self, note, before_ids):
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
        model.shown[section] = by_title.get(picked[0]) if picked else None
        model.anchor[section] = next((by_title.get(t) for t, _, f in rows if f), None)
        model.unsure.discard(section)

    # -- the session's start

    def begin(self):
        d = self.d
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
            self.d.click(self.d.find("menu item", "Insert", within=self.d.find(
                "menu bar", within=self.d.main_window())))
            entry = self.d._menu_entry("Note", 10)
            command = ("mousemove", *entry.center(), "click", 1)
        elif how in OUTLINE_ENTER:
            command = ("key", OUTLINE_ENTER[how][0])
        else:
            button = self.d.find("push button", "New Note", within=self.d.find(
                "tool bar", "Standard", within=self.d.main_window()))
            command = ("mousemove", *button.center(), "click", 1)
        if lead:
            self.chain(*lead)
        if wait:
            self.chain(*command)
            time.sleep(wait)
            self.chain(*typing)
        else:
            self.chain(*command, *typing)
        self.key("Return")
        if current is None:
            # Nothing selected: the note goes after the row with the focus, at the end without it.
            anchor = model.anchor.get(model.section)
            current = anchor if anchor in model.live(model.section) else None
        note = model.new_note(title, model.section, after=current, place=place)
        self.learn_new_note(note, before)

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
        others = [n for n in model.visible() if n is not note]
        chance = self.rng.random() if others else 1.0
        then = self.rng.choice(others) if chance < 0.4 else None
        # Or a new note by Ctrl+N, its key at once after the last one.
        then_new = (0.4 <= chance < 0.5 and len(model.live(model.section)) < MAX_NOTES_PER_SECTION
                    and not self.leaves_out("type_then_new"))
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
            if not last:
                self.pause(0, 2)
        if then is not None:
            model.pick(then)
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
        self.click_note(target, at_once)
        self.checkpoint(f"after switching to {target.title!r}")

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
        self.say(f"F2 on {note.title!r}, renamed {title!r}" + (f", then {then}" if then else ""))
        self.hand_on_row(note)
        self.key("F2")
        self.key("ctrl+a")
        self.type(title)
        self.key("Return")
        old, note.title = note.title, title
        note.touched = self.model.step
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
            self.key("BackSpace")
            self.key("Escape")
            note.tags.remove(last)
        else:
            tag = self.rng.choice([t for t in TAGS if t not in note.tags])
            self.say(f"tag {note.title!r} with {tag!r} through the tag strip")
            wait_until(lambda: self.shows_note(note), f"the editor showing {note.title!r}", timeout=SETTLE_SECONDS)
            self.d.click(strip)
            self.type(tag)
            self.key("Return")
            note.tags.append(tag)
            note.touched = self.model.step
            if self.rng.random() < 0.3:
                self.act_new_note("Insert > Note")
        note.touched = self.model.step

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
        x, y, w, h = self.row(target).extents()
        if how == "child":
            # The row's indent, left of its title, takes a drop as a child.
            end = (x - 10, y + h // 2)
        else:
            end = (x + w // 2, y + (h // 4 if how == "before" else 3 * h // 4))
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
        self.say(f"Delete {note.title!r}" + (f", then {then}" if then else ""))
        self.click_note(note, at_once=False)
        self.key("Delete")
        question = self.d.window("Kestrin")
        self.d.click(self.d.find("push button", "Move to Trash", within=question))
        self.d.window_closed("Kestrin")
        model.delete(note)
        wait_until(lambda: not self.d.row_shown(note.title), f"{note.title!r} gone from the outline",
                   timeout=SETTLE_SECONDS)
        self.adopt_selection("after the delete")
        for step in then.split():
            self.pause(0.3, 1.0)
            if step == "undo":
                self.key("ctrl+z")
                model.undo_delete()
                wait_until(lambda: self.d.row_shown(note.title), f"{note.title!r} back after Undo",
                           timeout=SETTLE_SECONDS)
            else:
                self.key("ctrl+y")
                model.redo_delete()
                wait_until(lambda: not self.d.row_shown(note.title), f"{note.title!r} gone after Redo",
                           timeout=SETTLE_SECONDS)
            self.adopt_selection(f"after {step}")
        self.checkpoint(f"after deleting {note.title!r} and {then or 'nothing more'}")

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
        shown = {t for t, _, _ in rows}
        for note in model.live(model.section):
            if note.kids:
                note.expanded = note.kids[0].title in shown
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
        self.d.exit_program()
        self.d.start_kestrin()
        self.unpicked_unsure()
        self.wait_shown("after the new start")
        self.adopt_if_unsure()
        self.checkpoint("after File > Exit and a new start")
        self.type_after_start()

    def act_kill(self):
        rest = self.rng.uniform(0.5, 1.5)
        self.say(f"kill -9 {rest:.1f} s after the last key, then start with the notebook")
        time.sleep(max(0.0, self.last_key + rest - time.monotonic()))
        os.kill(self.d.kestrin.pid, signal.SIGKILL)
        code = self.d.wait_for_exit(30)
        if code != -signal.SIGKILL:
            self.fail(f"the program ended with {code} on kill -9")
        self.d.start_kestrin(self.path)
        # What each section shows is what the program kept last, before the kill.
        self.model.unsure = set(self.model.sections)
        # So are the notes' caret places, kept with the workspace as the program ends: the person
        # no longer knows where any caret is.
        for note in self.model.notes:
            note.caret_at_end = False
        self.model.folds_unsure = set(self.model.sections)
        self.wait_shown_any()
        time.sleep(1)
        self.adopt_folds()
        self.adopt_selection("after the start that followed the kill")
        self.checkpoint("after kill -9 and a new start")

    def wait_shown_any(self):
        """After a kill the settings are the last written: any of the notebook's sections."""
        def shown():
            name = self.d.main_window(timeout=60).name
            return next((s for s in self.model.sections if f"{s} - Kestrin" in name), None)
        self.model.section = wait_until(shown, "the notebook shown after the kill", timeout=60)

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
        self.d.menu(*path)
        self.d.window(title)
        self.pause(0.2, 1.0)
        self.key("Escape")
        self.d.window_closed(title)

    ACTIONS = (("act_type", 24), ("act_new_note", 12), ("act_click", 14), ("act_arrows", 6),
               ("act_caret", 4), ("act_rename", 6), ("act_tag", 8), ("act_drag", 6),
               ("act_delete", 4), ("act_section", 4), ("act_reopen", 2), ("act_exit", 2),
               ("act_kill", 2), ("act_dialog", 3), ("act_move", 4), ("act_outline_keys", 5))

    @staticmethod
    def leaves_out(action):
        """KESTRIN_SIM_LEAVE_OUT names actions to leave out (by comma), to find which step a
        fault needs while replaying a seed; a session without it is another session."""
        return action in os.environ.get("KESTRIN_SIM_LEAVE_OUT", "").split(",")

    def step(self):
        self.model.step += 1
        names = [a for a, _ in self.ACTIONS]
        weights = [w for _, w in self.ACTIONS]
        action = self.rng.choices(names, weights)[0]
        if not self.leaves_out(action):
            getattr(self, action)()
        self.probe(f"after step {len(self.steps)}")


def journey(d, args):
    seed = int(os.environ.get("KESTRIN_SIM_SEED", args.seed))
    seconds = float(os.environ.get("KESTRIN_SIM_SECONDS", 0) or 0)
    person = Person(d, seed, d.notebook_path("Journal"))
    started = time.monotonic()
    _log(f"seed {seed}, " + (f"for {seconds:.0f} s" if seconds else f"{args.steps} steps"))
    try:
        person.begin()
        while (time.monotonic() - started < seconds) if seconds else len(person.steps) < args.steps:
            person.step()
        person.say("File > Exit at the end")
        d.exit_program()
        found = person.file_differs()
        if found:
            message, note, stored = found
            person.fail(f"after the last exit: {message}", note, stored)
    except Exception:
        print(f"\nThe session of seed {seed} (replay: KESTRIN_SIM_SEED={seed}), "
              f"{len(person.steps)} steps:", flush=True)
        for line in person.steps:
            print("  " + line, flush=True)
        raise
    print(f"seed {seed}: {len(person.steps)} steps in {time.monotonic() - started:.0f} s, "
          "every checkpoint held", flush=True)


def arguments(parser):
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--steps", type=int, default=40)


run(journey, arguments)
