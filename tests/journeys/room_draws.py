"""The person simulator's draws of the window's room and the keyboard's focus: side panes opened
and closed by View > Panes, the window resized, and the roads into Global Search (View > Panes,
Tools > Global Search, Ctrl+Shift+F, the toolbar's button) and into the note's tag strip (F6 from
the outline, Shift+F6 from the text), each with keys typed at once after it. The keys must land
where the model says: the query in the search box, which holds the focus; the tag on the note;
the words at the end of its text; never a new note or another note's title or text, which the
checkpoint after each road holds against the file and the screen. With any set of panes, at any
of the sizes, the note editor keeps its room, and the panes a person left open come back with a
start after a clean end.

Person (simulator.py) takes these draws in as a base class, with ROOM_ACTIONS in its table."""

import contextlib
import time

from journey import JourneyFailure, _log, wait_until

# The panes of View > Panes a person opens and closes; Notebooks and Attributes stay as the
# first start has them.
PANES = ("Tags", "Notebook Revisions", "Global Search", "Note Structure", "Note Backlinks")
# Sizes of the window's inside a person drags it to, all within the journeys' smallest screen.
SIZES = ((1024, 700), (1200, 760), (1380, 800))
# The note editor's room beside any set of panes: 40 % of the window, and never under 300 px.
EDITOR_SHARE = 0.4
EDITOR_LEAST = 300
SLACK = 6
# How long the layout may take to settle after a pane opens or the window is resized.
SETTLE_ROOM_SECONDS = 8
SEARCH_ROADS = ("View > Panes", "Tools > Global Search", "Ctrl+Shift+F", "the toolbar")
STRIP_TAGS = ("errands", "reading", "music", "family")
# As many tags as the strip shows on its line.
STRIP_MOST = 4
# What the program says as it refuses a change of tags.
TAGS_NOT_CHANGED = "The note's tags were not changed."


class RoomDraws:
    ROOM_ACTIONS = (("act_pane", 4), ("act_resize", 2), ("act_search_road", 4),
                    ("act_tag_road", 4))

    # -- what the window shows

    def shown_panes(self):
        """The panes of PANES the window shows: placed on the screen, or as a tab of a group of
        panes (the one behind its tab is placed off the screen)."""
        shown = set()
        for acc in self.d.find_all(None, None, within=self.d.main_window()):
            if acc.name not in PANES:
                continue
            if acc.role == "page tab":
                shown.add(acc.name)
            elif acc.role == "frame":
                x, _, w, _ = acc.extents()
                if x >= 0 and w > 0:
                    shown.add(acc.name)
        return shown

    def search_box(self):
        pane = self.d.find("frame", "Global Search", within=self.d.main_window(), timeout=10)
        return self.d.find("text", "Search Notes", within=pane, timeout=10)

    def room_short(self):
        """How the note editor is short of its room, or None where it has it."""
        width = self.d.main_window().extents()[2]
        editor = self.d.editor().extents()[2]
        wanted = max(EDITOR_SHARE * width, EDITOR_LEAST)
        if editor + SLACK >= wanted:
            return None
        return f"the note editor has {editor} of the window's {width} px"

    def room_check(self, when):
        """The editor keeps its room with the panes the model has open."""
        if self.model.current() is None:
            return
        deadline = time.monotonic() + SETTLE_ROOM_SECONDS
        while True:
            short = self.room_short()
            if short is None:
                return
            if time.monotonic() > deadline:
                self.d.screenshot(f"room-{self.count}")
                self.fail(f"{when}: {short}, with {sorted(self.model.panes) or 'no'} panes open")
            time.sleep(0.3)

    def room_after_start(self):
        """Since the draws last looked the program may have ended and started again: where the
        program that showed the last change of panes ended cleanly (File > Exit, SIGTERM) with
        the settings written, the new start shows the panes as the person left them; after a
        kill, or a storage fault meanwhile, it shows what it kept, which the model takes."""
        seen = getattr(self, "room_program", None)
        if seen is self.d.kestrin:
            return
        self.room_program = self.d.kestrin
        faults, self.room_faults = getattr(self, "room_faults", 0), len(self.injected)
        if seen is None:
            return
        shown = wait_until(lambda: (self.shown_panes(),), "the window's panes",
                           timeout=10)[0]
        if shown == self.model.panes:
            return
        if seen.returncode == 0 and faults == len(self.injected):
            self.d.screenshot(f"panes-{self.count}")
            self.fail(f"the start after a clean end shows the panes {sorted(shown)}, the person "
                      f"left {sorted(self.model.panes)} open")
        self.event(f"the start shows the panes {sorted(shown)} the program kept")
        self.model.panes = shown

    # -- the draws

    def act_pane(self):
        """View > Panes > a pane: it opens when closed, closes when open. Global Search opened so
        takes a query typed at once."""
        self.room_after_start()
        name = self.rng.choice(PANES)
        if name == "Global Search" and name not in self.model.panes:
            return self.act_search_road("View > Panes")
        opening = name not in self.model.panes
        self.say(f"View > Panes > {name}, which " + ("opens" if opening else "closes"))
        self.after_messages(lambda: self.d.menu("View", "Panes", name), "View > Panes")
        self.last_key = time.monotonic()
        (self.model.panes.add if opening else self.model.panes.discard)(name)
        wait_until(lambda: self.shown_panes() == self.model.panes,
                   f"the panes {sorted(self.model.panes)} shown", timeout=10)
        self.room_check(f"after View > Panes > {name}")
        self.checkpoint(f"after View > Panes > {name}")

    def act_resize(self):
        """The window's edge dragged to one of SIZES."""
        self.room_after_start()
        width, height = self.rng.choice(SIZES)
        self.say(f"the window resized to {width}x{height}")
        window = self.d.x_window("Kestrin")
        if window is None:
            self.fail("no shown X window of the program to resize")
        self.d.xdotool("windowsize", window, width, height)
        main = self.d.main_window()

        def resized():
            _, _, w, h = main.extents()
            return abs(w - width) <= SLACK and abs(h - height) <= SLACK

        wait_until(resized, f"the window at {width}x{height}", timeout=10)
        self.room_check(f"at {width}x{height}")
        self.checkpoint(f"after the resize to {width}x{height}")

    def act_search_road(self, road=None):
        """Global Search by one of its roads, and at once the box's text chosen, a query typed
        and Enter: the query lands in the focused search box and nowhere else."""
        self.room_after_start()
        roads = [r for r in SEARCH_ROADS
                 if r != "View > Panes" or "Global Search" not in self.model.panes]
        road = road or self.rng.choice(roads)
        query = self.words(1, 2)
        self.say(f"Global Search by {road}, then at once {query!r} typed over the box's text and "
                 "Enter")
        # A run of xdotool's type ends its command line: Enter follows in the next run.
        keys = ("key", "ctrl+a", "type", "--delay", 40, "--", query)
        if road == "Ctrl+Shift+F":
            self.chain("key", "ctrl+shift+f", *keys)
        elif road == "the toolbar":
            button = self.toolbar_button("Global Search")
            if button is None:
                self.fail("no Global Search button on the toolbar")
            self.chain("mousemove", *button.center(), "click", 1, *keys)
        else:
            path = ("View", "Panes", "Global Search") if road == "View > Panes" else (
                "Tools", "Global Search")
            self.after_messages(lambda: self.d.menu(*path), " > ".join(path))
            self.chain(*keys)
        self.chain("key", "Return")
        self.model.panes.add("Global Search")
        box = self.search_box()

        def landed():
            return box.focused and box.text() == query

        try:
            wait_until(landed, "the query in the focused search box", timeout=10)
        except Exception:
            self.d.screenshot(f"search-{self.count}")
            self.fail(f"after Global Search by {road} the search box holds {box.text()!r} "
                      f"({'with' if box.focused else 'without'} the focus), the person typed "
                      f"{query!r}")
        _log(f"the query {query!r} is in the search box")
        self.room_check(f"after Global Search by {road}")
        self.checkpoint(f"after the query {query!r} typed after Global Search by {road}")

    def toolbar_button(self, name):
        """The shown button of the Standard toolbar; in a narrow window the toolbar keeps its last
        buttons behind its More Buttons, which the person opens first. None where it has none."""
        main = self.d.main_window()

        def shown():
            return next((b for b in self.d.find_all("push button", name, within=main)
                         if b.extents()[2] > 0), None)

        if shown() is None:
            toolbar = self.d.find("tool bar", "Standard", within=main)
            more = next((b for b in self.d.find_all("check box", "More Buttons", within=toolbar)
                         if b.extents()[2] > 0), None)
            if more is not None:
                self.d.click(more)
                with contextlib.suppress(JourneyFailure):
                    wait_until(shown, f"{name!r} behind More Buttons", timeout=5)
        return shown()

    def act_tag_road(self):
        """F6 from the note's row, or Shift+F6 from its text, to the tag strip; at once a tag
        and Enter (none once the strip's line is full); then F6 to the text, Ctrl+End and words
        typed at once: the tag is the note's, the words end its text."""
        self.room_after_start()
        note = self.ensure_pick()
        if note is None:
            return
        free = [t for t in STRIP_TAGS if t not in note.tags]
        tag = self.rng.choice(free) if free and len(note.tags) < STRIP_MOST else None
        from_text = self.rng.random() < 0.4
        words = " " + self.words(1, 3)
        self.say(("Shift+F6 from the text of " if from_text else "F6 from the row of ") +
                 f"{note.title!r} to its tag strip" + (f", {tag!r} and Enter" if tag else "") +
                 f", F6 to the text and {words!r} at its end, each at once")
        wait_until(lambda: self.shows_note(note), f"the editor showing {note.title!r}",
                   timeout=10)
        if from_text:
            self.d.click(self.d.editor())
            road = ("key", "shift+F6")
        else:
            self.hand_on_row(note)
            road = ("key", "F6")
        if tag:
            self.chain(*road, "type", "--delay", 40, "--", tag)
            road = ("key", "Return")
        self.chain(*road, "key", "F6", "key", "ctrl+End", "type", "--delay", 40, "--", words)
        if tag:
            # A refusing file keeps the tags as they were, and a message beside the work says so.
            said = self.answer_messages("after the tag strip's road", wait=1.0)
            if any(TAGS_NOT_CHANGED in text for text in said):
                self.event(f"the tag {tag!r} of {note.title!r} refused")
            else:
                note.tags.append(tag)
        note.text += words
        note.caret_at_end = True
        note.touched = self.model.step
        self.checkpoint(f"after the tag strip's road in {note.title!r}")
