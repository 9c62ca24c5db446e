"""What a notebook must hold after a person's steps: each note's title, text, tags, parent and
place among its siblings, the sections' notes, the notes in the trash, and which note each
section shows. The simulator changes the model as it acts; checkpoints hold it against the
notebook file and the screen."""

import html
import re

TRASH = "Deleted Notes"


def plain(text):
    """The words of a text, as a person reads them: markup, entities and runs of white space
    gone."""
    text = re.sub(r"<[^>]*>", " ", text or "")
    text = html.unescape(text).replace("\u00a0", " ").replace("\u200b", "")
    return " ".join(text.split())


class Note:
    def __init__(self, key, title, section, made_at):
        self.key = key
        self.id = None  # the notebook's id, once the file holds the note
        self.title = title
        self.text = ""
        self.tags = []
        self.section = section
        self.parent = None
        self.kids = []
        self.expanded = True
        self.deleted = False
        self.caret_at_end = True  # where the person left the caret in its text
        self.touched = made_at  # the step that last changed it
        # The views the file may still hold while the disk refuses writes: each the note was
        # given since the file last held it.
        self.past = []

    def view(self):
        return {"title": self.title, "text": plain(self.text), "tags": sorted(t.lower() for t in self.tags),
                "parent": self.parent.title if self.parent else None, "section": self.section}

    def __repr__(self):
        return f"<note #{self.key} {self.title!r}>"


class Model:
    def __init__(self):
        self.notes = []
        self.sections = []
        self.roots = {}  # section: its top notes in order
        self.shown = {}  # section: the note it shows (the person's pick)
        self.anchor = {}  # section: the row with the keyboard's focus
        self.unsure = set()  # sections whose pick the program keeps from before a kill
        self.folds_unsure = set()  # sections whose open branches the program keeps from before it
        self.section = None  # the section shown
        self.undo = []  # deletions that Undo takes back, last first
        self.redo = []
        self.step = 0
        self.faulty = False  # the disk refuses writes: the file may hold a note's past views
        # The note in the editor as the disk took writes again: it is stored at its next save
        # (a key, a switch, an exit), and may hold its past views until then.
        self.owed = None
        self.panes = set()  # the side panes the person opened beyond the first start's

    # -- reading

    def live(self, section=None):
        result = []

        def walk(notes):
            for note in notes:
                result.append(note)
                walk(note.kids)

        for name in [section] if section else self.sections:
            walk(self.roots[name])
        return result

    def visible(self, section=None):
        """The rows the outline shows, top to bottom: a collapsed note's branch hides."""
        result = []

        def walk(notes):
            for note in notes:
                result.append(note)
                if note.expanded:
                    walk(note.kids)

        walk(self.roots[section or self.section])
        return result

    def siblings(self, note):
        return note.parent.kids if note.parent else self.roots[note.section]

    def current(self):
        return self.shown.get(self.section)

    def descendants(self, note):
        result = []
        for kid in note.kids:
            result.append(kid)
            result.extend(self.descendants(kid))
        return result

    def by_id(self, note_id):
        return next((n for n in self.notes if n.id == note_id), None)

    def may_hold(self, note, held):
        """Whether the file's view of the note is one the person gave it: its view now, or,
        while the disk refuses writes, what it had since the file last held it; its title, text
        and tags are stored each on its own, so each may be of another moment."""
        loose = self.faulty or (note is self.owed and self.current() is note)
        views = [note.view()] + (note.past if loose else [])
        return all(any(view[k] == held[k] for view in views) for k in held)

    # -- changing

    def remember(self):
        """Each note's view now, one the file may hold until it takes writes again."""
        for note in self.notes:
            view = note.view()
            if view not in note.past:
                note.past.append(view)

    def stored_all(self):
        """The file held every note's view: nothing older stays possible."""
        for note in self.notes:
            if note is not self.owed:
                note.past = []

    def take_back(self, note, held):
        """What the disk never took is gone with the program (a kill while writes were refused):
        the note is what the file held, one of its past views."""
        note.title, note.text, note.tags = held["title"], held["text"], list(held["tags"])

    def drop(self, note):
        """A note made while the disk refused writes, gone with the program before the file
        held it."""
        self.detach(note)
        self.notes.remove(note)
        for section, shown in list(self.shown.items()):
            if shown is note:
                self.shown[section] = None

    def add_section(self, name):
        self.sections.append(name)
        self.roots[name] = []

    def new_note(self, title, section, after=None, place="after"):
        """A note inserted at the given one (Insert > Note; Enter, Shift+Enter, Ctrl+Enter and
        Ctrl+Shift+Enter in the outline): after or before it, or its last or first child, which
        opens to show it; at the section's end without one."""
        note = Note(len(self.notes) + 1, title, section, self.step)
        self.notes.append(note)
        if after is None:
            self.roots[section].append(note)
        elif place in ("last child", "first child"):
            note.parent = after
            after.kids.insert(len(after.kids) if place == "last child" else 0, note)
            after.expanded = True
        else:
            note.parent = after.parent
            siblings = self.siblings(after)
            siblings.insert(siblings.index(after) + (1 if place == "after" else 0), note)
        self.shown[section] = note
        self.anchor[section] = note
        return note

    def add_imported(self, title, section, parent, at, kids):
        """An import's note, put where the program put it, closed, with its children (title,
        text) open to nobody; what each section shows is the program's to pick."""
        note = Note(len(self.notes) + 1, title, section, self.step)
        self.notes.append(note)
        note.expanded = False
        self.attach(note, parent, at)
        for kid_title, text in kids:
            kid = Note(len(self.notes) + 1, kid_title, section, self.step)
            kid.text = text
            kid.caret_at_end = False
            self.notes.append(kid)
            self.attach(kid, note, len(note.kids))
        return note

    def pick(self, note):
        """The person picks the note in the section shown."""
        if note is not self.owed:
            self.owed = None
        self.shown[self.section] = note
        self.anchor[self.section] = note

    def detach(self, note):
        siblings = self.siblings(note)
        at = siblings.index(note)
        siblings.remove(note)
        return at

    def attach(self, note, parent, at):
        note.parent = parent
        siblings = parent.kids if parent else self.roots[note.section]
        siblings.insert(at, note)
        note.touched = self.step

    def move_child(self, note, target):
        """Dropped on the target: its last child."""
        self.detach(note)
        self.attach(note, target, len(target.kids))
        target.expanded = True

    def move_sibling(self, note, target, before):
        self.detach(note)
        siblings = self.siblings(target)
        at = siblings.index(target) + (0 if before else 1)
        self.attach(note, target.parent, at)

    def delete(self, note):
        at = self.detach(note)
        for gone in [note] + self.descendants(note):
            gone.deleted = True
        self.undo.append((note, note.parent, at))
        self.redo.clear()

    def undo_delete(self):
        note, parent, at = self.undo.pop()
        self.attach(note, parent, at)
        for back in [note] + self.descendants(note):
            back.deleted = False
        self.redo.append((note, parent, at))
        return note

    def redo_delete(self):
        note, parent, at = self.redo.pop()
        self.detach(note)
        for gone in [note] + self.descendants(note):
            gone.deleted = True
        self.undo.append((note, parent, at))
        return note

    def move_by_command(self, note, way):
        """Move Up, Down, Left or Right on the note: before its previous sibling, after its next
        one, after its parent, or the last child of its previous sibling, which opens to show
        it. Returns the note's place before, for Undo, or None where the command is grayed."""
        siblings = self.siblings(note)
        at = siblings.index(note)
        was = (note.parent, at)
        if way == "Up" and at > 0:
            self.detach(note)
            self.attach(note, note.parent, at - 1)
        elif way == "Down" and at + 1 < len(siblings):
            self.detach(note)
            self.attach(note, note.parent, at + 1)
        elif way == "Left" and note.parent is not None:
            parent = note.parent
            self.detach(note)
            self.attach(note, parent.parent, self.siblings(parent).index(parent) + 1)
        elif way == "Right" and at > 0:
            self.move_child(note, siblings[at - 1])
        else:
            return None
        return was

    def place(self, note, parent, at):
        """Puts the note back at a place it held (Undo and Redo of a move)."""
        self.detach(note)
        self.attach(note, parent, at)

    def can_be_dragged_to(self, note, target):
        return target is not note and target not in self.descendants(note)
