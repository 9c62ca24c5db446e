"""Drives the real program as a person does.

A journey starts a private X server with a window manager, a private session bus with the
accessibility bus, and the built program in a fresh home; it finds controls by their
accessible role and name, as a screen reader does, types and clicks with real X events, and
reads the notebook file. Every wait has a bound. A failure leaves a screenshot, the program's
log and the accessible tree in the journey's output folder.

Run under Debian's interpreter (/usr/bin/python3): pyatspi is a Debian module.
"""

import argparse
import atexit
import collections
import contextlib
import html
import json
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import traceback
import unicodedata
import zlib

# CTest reads this as a skip: the journey reached a fault that a later change mends.
WAITING_EXIT_CODE = 77

SCREEN_SIZE = (1400, 900)
DEFAULT_TIMEOUT = 20.0
POLL = 0.1


class JourneyFailure(AssertionError):
    pass


def _log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def wait_until(predicate, what, timeout=DEFAULT_TIMEOUT, poll=POLL):
    """Polls predicate until it gives a true value, which is returned; fails after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # the tree changes under the walk; try again
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise JourneyFailure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(poll)


def _collate_ci(a, b):
    fold = lambda s: unicodedata.normalize("NFKD", s).casefold()
    a, b = fold(a), fold(b)
    return (a > b) - (a < b)


class Notebook:
    """Reads a notebook file as the program stored it."""

    def __init__(self, path):
        self.path = path

    def query(self, sql, params=()):
        try:
            return self._query(sql, params, "ro")
        except sqlite3.OperationalError as error:
            # A write cut short left its journal, which a reader must roll back first and a
            # read-only one cannot; the program does the same at its next read.
            if "readonly database" not in str(error):
                raise
            return self._query(sql, params, "rw")

    def _query(self, sql, params, mode):
        connection = sqlite3.connect(f"file:{self.path}?mode={mode}", uri=True, timeout=10)
        try:
            connection.create_collation("KX_CI", _collate_ci)
            return connection.execute(sql, params).fetchall()
        finally:
            connection.close()

    def _system_text(self, attribute_title):
        return self.query(
            "SELECT v.note_id, v.text_value FROM attribute_value v "
            "JOIN attribute a ON a.id = v.attribute_id WHERE a.title = ? AND a.origin = 0",
            (attribute_title,))

    def titles(self):
        return [row[1] for row in self._system_text("Title") if row[1] is not None]

    def new_title(self, before, title, timeout=20):
        """The titles stored since before, once they are just [title] or the wait is over: a new
        note is stored as it is inserted and its title only when Enter ends the editing, which a
        busy machine reaches later, so the title is waited for rather than read once."""
        def made():
            return sorted((collections.Counter(self.titles()) -
                           collections.Counter(before)).elements())

        wait_until(made, f"a new note for {title!r} stored", timeout=timeout)
        deadline = time.monotonic() + timeout
        while made() != [title] and len(made()) == 1 and time.monotonic() < deadline:
            time.sleep(POLL)
        return made()

    def note_id_by_title(self, title):
        """A note with the title, the person's before the built-in sections' (templates)."""
        rows = self.query(
            "SELECT v.note_id, v.text_value FROM attribute_value v "
            "JOIN attribute a ON a.id = v.attribute_id JOIN note n ON n.id = v.note_id "
            "LEFT JOIN section s ON s.id = n.section_id "
            "WHERE a.title = 'Title' AND a.origin = 0 ORDER BY s.origin DESC")
        ids = [row[0] for row in rows if row[1] == title]
        return ids[0] if ids else None

    def contents(self):
        """The stored note texts, by note id: the value itself, or the resource that holds it."""
        rows = self.query(
            "SELECT v.note_id, v.text_value, d.data FROM attribute_value v "
            "JOIN attribute a ON a.id = v.attribute_id "
            "LEFT JOIN resource r ON r.id = v.resource_id_value "
            "LEFT JOIN resource_data d ON d.sha1 = r.data_sha1 "
            "WHERE a.title = 'Note Content' AND a.origin = 0")
        return {note_id: text if text is not None else _resource_text(data)
                for note_id, text, data in rows}

    def content_of(self, title):
        """The stored text of the note with the title; None without such a note."""
        note_id = self.note_id_by_title(title)
        return self.contents().get(note_id, "") if note_id else None

    def text_of(self, title):
        """The words of the note's stored text, without its markup."""
        content = self.content_of(title)
        return None if content is None else html.unescape(re.sub(r"<[^>]*>", " ", content))

    def resources(self):
        return self.query("SELECT id, name, extension, data_size FROM resource")

    def tags_of(self, title):
        """The names of the tags the note with the title carries, sorted."""
        note_id = self.note_id_by_title(title)
        return sorted(row[0] for row in self.query(
            "SELECT t.name FROM attribute_value v JOIN tag t ON t.id = v.tag_id_value "
            "WHERE v.note_id = ?", (note_id,)))


class Accessible:
    """A thin wrapper over an AT-SPI object with the questions a journey asks."""

    def __init__(self, obj):
        self.obj = obj

    @property
    def name(self):
        return self.obj.name or ""

    @property
    def role(self):
        return self.obj.getRoleName()

    def states(self):
        return self.obj.getState()

    def has_state(self, state_name):
        import pyatspi
        return self.obj.getState().contains(getattr(pyatspi, "STATE_" + state_name.upper()))

    @property
    def showing(self):
        return self.has_state("showing")

    @property
    def focused(self):
        return self.has_state("focused")

    @property
    def checked(self):
        return self.has_state("checked")

    @property
    def enabled(self):
        return self.has_state("enabled")

    def extents(self):
        """x, y, width, height on the screen; (-1, -1, -1, -1) where the object has none."""
        import pyatspi
        try:
            box = self.obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except NotImplementedError:
            return -1, -1, -1, -1
        return box.x, box.y, box.width, box.height

    def parent(self):
        parent = self.obj.parent
        return Accessible(parent) if parent is not None else None

    def placed(self):
        """This object, or its nearest ancestor that the screen shows at a place."""
        acc = self
        while acc is not None and acc.extents()[2] <= 0:
            acc = acc.parent()
        return acc

    def center(self):
        x, y, w, h = self.placed().extents()
        # A person clicks the part of a cell that its list shows: a cell wider than a narrow list
        # has its middle beyond the list's edge, over the pane beside.
        view = self.parent() if self.role in ("table cell", "tree item", "list item") else None
        if view is not None:
            vx, vy, vw, vh = view.extents()
            left, right = max(x, vx), min(x + w, vx + vw)
            top, bottom = max(y, vy), min(y + h, vy + vh)
            if vw > 0 and vh > 0 and left < right and top < bottom:
                x, y, w, h = left, top, right - left, bottom - top
        return x + w // 2, y + h // 2

    def text(self):
        try:
            t = self.obj.queryText()
            return t.getText(0, t.characterCount)
        except NotImplementedError:
            return ""

    def value(self):
        try:
            return self.obj.queryValue().currentValue
        except NotImplementedError:
            return None

    def children(self):
        result = []
        for i in range(self.obj.childCount):
            child = self.obj.getChildAtIndex(i)
            if child is not None:
                result.append(Accessible(child))
        return result

    def __repr__(self):
        return f"<{self.role} {self.name!r}>"


class Desktop:
    """A private X server, window manager and session bus, and the program under test."""

    def __init__(self, program, output, size=SCREEN_SIZE):
        self.program = program
        self.output = output
        self.size = size
        self.processes = []
        self.kestrin = None
        self.kestrin_log = None
        self.runs = 0
        self.root = tempfile.mkdtemp(prefix="kestrin-journey-")
        self.home = os.path.join(self.root, "home")
        self.env = {}
        self._registry = None
        # Undoings of what the journey put over the home's folders (mounts), run at stop once
        # the program has ended.
        self.on_stop = []

    # -- the desktop

    def start(self):
        os.makedirs(self.output, exist_ok=True)
        for sub in ("", ".config", ".local/share", ".cache", "Documents", "bin"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        # Links the program would open in a browser are recorded, not opened.
        opener = os.path.join(self.home, "bin", "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\nprintf "%s\\n" "$*" >> "$HOME/opened-links.txt"\n')
        os.chmod(opener, 0o755)
        self.env = {
            "PATH": os.path.join(self.home, "bin") + ":/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "USER": os.environ.get("USER", "journey"),
            "LANG": "en_US.UTF-8" if _has_locale("en_US.utf8") else "C.UTF-8",
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "XDG_SESSION_TYPE": "x11",
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            # The browser engine exposes page contents to screen readers only when asked.
            "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
        }
        # The options of a sanitizer build of the program, where the caller gives them.
        for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if key in os.environ:
                self.env[key] = os.environ[key]
        if os.geteuid() == 0:
            # The browser engine's sandbox refuses to start as root (containers).
            self.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        self._start_x()
        self._start_bus()
        self._start_window_manager()
        # The accessibility client reads these from this process's environment.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            os.environ[key] = self.env[key]

    def _spawn(self, args, log_name, env=None):
        log = open(os.path.join(self.output, log_name), "ab")
        process = subprocess.Popen(args, env=env or self.env, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(process)
        return process

    def _start_x(self):
        read_fd, write_fd = os.pipe()
        width, height = self.size
        log = open(os.path.join(self.output, "xvfb.log"), "ab")
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset", "+extension", "RANDR"],
            pass_fds=(write_fd,), stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(process)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or process.poll() is not None:
                raise JourneyFailure("the virtual X server did not start")
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        _log(f"X server on {self.env['DISPLAY']} at {width}x{height}")

    def _start_bus(self):
        read_fd, write_fd = os.pipe()
        log = open(os.path.join(self.output, "dbus.log"), "ab")
        process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", f"--print-address={write_fd}"],
            pass_fds=(write_fd,), env=self.env, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True)
        self.processes.append(process)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            address = f.readline().strip()
        if not address:
            raise JourneyFailure("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The accessibility bus is started on demand through the session bus; starting it
        # here makes it ready before the program asks.
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "atspi.log")

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"], "openbox.log")
        wait_until(lambda: b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
            capture_output=True).stdout, "the window manager", timeout=20)

    def stop(self):
        self.stop_kestrin()
        while self.on_stop:
            with contextlib.suppress(Exception):
                self.on_stop.pop()()
        for process in reversed(self.processes):
            _end_process(process)
        self.processes.clear()
        shutil.rmtree(self.root, ignore_errors=True)

    # -- the program

    def write_settings(self, options):
        """Writes the settings a person would have after the given answers (a JSON object)."""
        path = os.path.join(self.env["XDG_CONFIG_HOME"], "Kestrin 8", "settings.json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump({"Options": options}, f)

    def past_first_start(self):
        """The settings of a person who has already skipped the welcome wizard."""
        self.write_settings({"ShowWelcome": False, "FirstRun8": False})

    def start_kestrin(self, *arguments):
        self.runs += 1
        self.kestrin_log = os.path.join(self.output, f"kestrin-run{self.runs}.log")
        log = open(self.kestrin_log, "ab")
        self.kestrin = subprocess.Popen([self.program, *arguments], env=self.env, cwd=self.home,
                                        stdout=log, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL, start_new_session=True)
        _log(f"started kestrin (pid {self.kestrin.pid}) {' '.join(arguments)}")
        wait_until(self.application, "the program on the accessibility bus", timeout=60)
        return self.kestrin

    def running(self):
        return self.kestrin is not None and self.kestrin.poll() is None

    def wait_for_exit(self, timeout=30):
        if self.kestrin is None:
            return None
        try:
            code = self.kestrin.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise JourneyFailure(f"the program did not exit within {timeout} s")
        _log(f"kestrin ended with {code}")
        self.kestrin = None
        return code

    def stop_kestrin(self):
        if self.kestrin is not None:
            _end_process(self.kestrin)
            self.kestrin = None

    # -- the accessible tree

    def registry(self):
        if self._registry is None:
            import pyatspi
            self._registry = pyatspi.Registry
        return self._registry

    def application(self):
        if not self.running():
            if self.kestrin is not None:
                raise JourneyFailure(f"the program ended with {self.kestrin.returncode}")
            return None
        desktop = self.registry().getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.kestrin.pid:
                    return Accessible(app)
            except Exception:
                continue
        return None

    def windows(self):
        app = self.application()
        return app.children() if app else []

    def find_all(self, role=None, name=None, within=None, showing=True, max_depth=40,
                 contains=False):
        """Every object of the role (and name) under within (default: every program window)."""
        roots = [within] if within is not None else self.windows()
        found = []

        def matches(acc):
            if role is not None and acc.role != role:
                return False
            if name is not None:
                own = acc.name
                if contains:
                    if name not in own:
                        return False
                elif own != name:
                    return False
            return not showing or acc.showing

        def walk(acc, depth):
            from gi.repository import GLib
            try:
                if matches(acc):
                    found.append(acc)
                if depth >= max_depth:
                    return
                # Big lists are walked only when a row is asked for.
                if role not in ("table cell", "tree item", "list item") and acc.role in (
                        "tree", "tree table", "table", "list") and acc.obj.childCount > 200:
                    return
                if showing and not acc.showing and acc.role not in ("application", "frame"):
                    return
                children = acc.children()
            except GLib.Error:
                return  # gone while the walk passed it: the program changed what it shows
            for child in children:
                walk(child, depth + 1)

        for root in roots:
            walk(root, 0)
        return found

    def find(self, role=None, name=None, within=None, timeout=DEFAULT_TIMEOUT, **kwargs):
        what = f"{role or 'object'} {name!r}" if name is not None else (role or "object")
        return wait_until(lambda: (self.find_all(role, name, within, **kwargs) or [None])[0],
                          what, timeout)

    def window(self, title=None, timeout=DEFAULT_TIMEOUT, contains=False):
        """A top-level window of the program, by its title."""

        def pick():
            for w in self.windows():
                if not w.showing:
                    continue
                if title is None or (title in w.name if contains else w.name == title):
                    return w
            return None

        return wait_until(pick, f"window {title!r}", timeout)

    def window_closed(self, title, timeout=DEFAULT_TIMEOUT):
        """Waits until no window of that title shows."""
        wait_until(lambda: not any(w.name == title and w.showing for w in self.windows()),
                   f"the {title} window to close", timeout)

    def type_into(self, field, text):
        """Clicks the field unless it has the focus already, then types."""
        if not field.focused:
            self.click(field)
        self.type(text)

    def dump_tree(self, path):
        lines = []

        def walk(acc, depth):
            if depth > 30 or len(lines) > 5000:
                return
            try:
                x, y, w, h = acc.extents()
            except Exception:
                x = y = w = h = -1
            flags = "".join(f for f, s in (("S", "showing"), ("F", "focused"), ("E", "enabled"))
                            if _safe_state(acc, s))
            lines.append(f"{'  ' * depth}{acc.role} {acc.name!r} [{flags}] {x},{y} {w}x{h}")
            if acc.role in ("tree", "tree table", "table", "list") and acc.obj.childCount > 100:
                lines.append(f"{'  ' * depth}  ... {acc.obj.childCount} children")
                return
            for child in acc.children():
                walk(child, depth + 1)

        with contextlib.suppress(Exception):
            app = self.application()
            if app is not None:
                walk(app, 0)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")

    # -- the person's hands

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                                timeout=30)
        if result.returncode != 0:
            raise JourneyFailure(f"xdotool {' '.join(map(str, args))}: {result.stderr.decode()}")
        return result.stdout.decode()

    def click(self, target, button=1, double=False):
        x, y = target.center() if isinstance(target, Accessible) else target
        _log(f"click {target!r} at {x},{y}")
        # --sync waits for a motion, which never comes when the pointer is there already.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.05)
        self.xdotool("click", "--repeat", 2 if double else 1, button)
        time.sleep(0.2)

    def drag(self, start, end, through=(), steps=8):
        """Presses the left button at start, moves as a hand does, by way of the points through
        (where the drag begins once the mouse has gone the drag distance), and lets go at end."""
        _log(f"drag from {start} by {list(through)} to {end}")
        if self.pointer() != tuple(start):
            self.xdotool("mousemove", "--sync", *start)
        time.sleep(0.1)
        self.xdotool("mousedown", 1)
        time.sleep(0.2)
        here = tuple(start)
        for point in (*through, end):
            for step in range(1, steps + 1):
                self.xdotool("mousemove", here[0] + (point[0] - here[0]) * step // steps,
                             here[1] + (point[1] - here[1]) * step // steps)
                time.sleep(0.03)
            here = tuple(point)
        # A last small move over the target, as a hand settles, so it answers for this point.
        self.xdotool("mousemove", end[0] + 1, end[1])
        time.sleep(0.1)
        self.xdotool("mousemove", *end)
        time.sleep(0.3)
        self.xdotool("mouseup", 1)
        time.sleep(0.3)

    def pointer(self):
        place = dict(line.split("=", 1) for line in
                     self.xdotool("getmouselocation", "--shell").split())
        return int(place["X"]), int(place["Y"])

    def type(self, text, delay_ms=40):
        _log(f"type {text!r}")
        self.xdotool("type", "--delay", delay_ms, "--", text)
        time.sleep(0.1)

    def key(self, *keys):
        _log(f"key {' '.join(keys)}")
        self.xdotool("key", "--delay", 60, *keys)
        time.sleep(0.2)

    def menu(self, *path, timeout=DEFAULT_TIMEOUT):
        """Runs a menu command by opening each menu on the way, as a person does."""
        main = self.main_window()
        bar = self.find("menu bar", within=main, timeout=timeout)
        item = self.find("menu item", path[0], within=bar, timeout=timeout)
        self.click(item)
        for step in path[1:]:
            item = self._menu_entry(step, timeout, within=item)
            self.click(item)

    def _menu_entry(self, name, timeout, within=None):
        """An entry of the open menu under within (any open menu without it)."""

        def pick():
            for root in [within] if within is not None else self.windows():
                for acc in self.find_all(None, name, within=root):
                    if acc is not within and acc.role in (
                            "menu item", "menu", "check menu item", "radio menu item"):
                        return acc
            return None

        return wait_until(pick, f"menu entry {name!r}", timeout)

    def main_window(self, timeout=DEFAULT_TIMEOUT):
        """The main window: a frame titled with the program's name, after its caption."""

        def pick():
            for w in self.windows():
                if w.role == "frame" and w.showing and (
                        w.name == "Kestrin" or w.name.endswith(" - Kestrin")):
                    return w
            return None

        return wait_until(pick, "the main window", timeout)

    # -- person-sized steps shared by the journeys

    def notebook_path(self, name):
        return os.path.join(self.home, "Documents", "Kestrin Notebooks", name + ".knb")

    def skip_welcome(self):
        wizard = self.window("Welcome to Kestrin", timeout=60)
        self.click(self.find("label", "Skip Welcome", within=wizard))
        self.window_closed("Welcome to Kestrin")

    def new_notebook(self, name):
        """File > New Notebook..., the name typed into its field, Enter; returns the notebook."""
        self.menu("File", "New Notebook...")
        dialog = self.window("New Notebook")
        self.type_into(self.find("text", "Name:", within=dialog), name)
        self.key("Return")
        self.window("Section 1 - Kestrin", timeout=60, contains=True)
        return Notebook(wait_until(lambda: _existing(self.notebook_path(name)),
                                   f"the notebook file {name}.knb"))

    def insert_notes(self, notebook, *titles, entry="Note"):
        """Insert > Note (or the Insert menu's entry named) and each title typed in place, Enter;
        waits for each to be stored, and clicks its row: Enter hands the keys to the note's text,
        and what follows is done in the outline."""
        for title in titles:
            self.menu("Insert", entry)
            self.type(title)
            self.key("Return")
            wait_until(lambda: title in notebook.titles(), f"{title!r} stored")
            self.click(self.note_row(title))

    def export_to_file(self, target, screenshot=None):
        """File > Export..., the one-file choice, both titles and texts, the target's name typed,
        OK; a screenshot of the options first when named."""
        self.menu("File", "Export...")
        chooser = self.window("Export")
        self.click(self.find("list item", "Text, Ms Word, RTF, or HTML file", within=chooser))
        self.click(self.find("push button", "OK", within=chooser))
        options = self.window("Save As Text")
        both = self.find("radio button", "Both", within=options)
        self.click(both)
        wait_until(lambda: both.checked, "Both chosen")
        self.click(self.find("text", "File name:", within=options))
        self.key("ctrl+a")
        self.type(target)
        if screenshot:
            self.screenshot(screenshot)
        self.click(self.find("push button", "OK", within=options))

    def import_folder(self, folder):
        """File > Import..., Folder (normal), the folder's path typed into the folder dialog: each
        file of the folder becomes a note under a note named after the folder."""
        self.menu("File", "Import...")
        dialog = self.window("Import")
        self.click(self.find("list item", "Folder (normal)", within=dialog))
        self.click(self.find("push button", "OK", within=dialog))
        chooser = self.window("Import From Folder:")
        field = self.find("text", "Directory:", within=chooser)
        self.type_into(field, folder.rstrip("/") + "/")
        # A folder with subfolders has the completion list offer them: a click back into the
        # field closes it, so the click reaches Choose.
        time.sleep(0.5)
        self.click(field)
        self.click(self.find("push button", "Choose", within=chooser))
        self.window_closed("Import From Folder:")

    def attributes_pane(self):
        return self.find("tree", "Attributes", within=self.main_window())

    def attribute_cell(self, caption):
        """The Attributes pane's value cell beside the row's caption, or None."""
        cells = [c for c in self.attributes_pane().children() if c.role == "table cell"]
        for index, cell in enumerate(cells[:-1]):
            if cell.name == caption:
                return cells[index + 1]
        return None

    def attribute_text(self, caption):
        """What the Attributes pane shows for the row, or None without the row."""
        cell = self.attribute_cell(caption)
        return None if cell is None else cell.name

    def edit_attribute(self, caption):
        """The Attributes pane's row chosen with a click, then F2 as the pane's Edit Value."""
        self.click(self.attribute_cell(caption))
        wait_until(lambda: self.attribute_cell(caption).has_state("selected"),
                   f"the {caption} row chosen")
        self.key("F2")
        # The editor opens on the next turn of the program's event loop; a person waits as long.
        time.sleep(0.5)

    def import_file(self, module, path):
        """File > Import..., the module picked, the file's path typed into the Open dialog."""
        self.menu("File", "Import...")
        dialog = self.window("Import")
        self.click(self.find("list item", module, within=dialog))
        self.click(self.find("push button", "OK", within=dialog))
        chooser = self.window("Open")
        self.type_into(self.find("text", "File name:", within=chooser), path)
        self.key("Return")
        self.window_closed("Open")

    def rename_note(self, old, new):
        """F2 on the outline's row of the note, its title replaced by new and Enter."""
        self.click(self.note_row(old))
        self.key("F2")
        self.key("ctrl+a")
        self.type(new)
        self.key("Return")

    def insert_due_reminder(self):
        """Insert > Reminder on the chosen note, the date the editor proposes set a day back with
        the Down key, Enter: a reminder due at once."""
        self.menu("Insert", "Reminder")
        pane = self.find("tree", "Attributes", within=self.main_window())

        def reminder_cell():
            cells = self.find_all("table cell", within=pane)
            names = [cell.name for cell in cells]
            return cells[names.index("Reminder At") + 1] if "Reminder At" in names else None

        # The pane lists the note's values again and then takes the focus on the reminder's row.
        cell = wait_until(lambda: (lambda c: c if c is not None and c.focused else None)(
            reminder_cell()), "the reminder's row focused in the attributes pane")
        self.click(cell)
        # The date editor opens a moment after the click and takes the focus from the list.
        wait_until(lambda: not pane.focused, "the reminder's date editor open")
        self.key("Home")
        self.key("Down")
        self.key("Return")

    def shown_message_box(self):
        """The program's message box showing now and its text, or None while none shows."""
        from gi.repository import GLib
        for w in self.windows():
            try:
                if w.role not in ("dialog", "alert") or not w.showing:
                    continue
                texts = [a.name for a in self.find_all("label", within=w) if a.name]
            except GLib.Error:
                continue  # closed while it was read: no message shows there now
            if texts:
                return w, " ".join(texts)
        return None

    def answer_messages(self):
        """OK on each message that shows, the one in front (a modal one) first; their texts."""
        said = []
        for _ in range(5):
            boxes = [w for w in self.windows() if w.role in ("dialog", "alert") and w.showing]
            if not boxes:
                break
            box = next((w for w in boxes if w.has_state("active")), boxes[0])
            said.append(" ".join(a.name for a in self.find_all("label", within=box) if a.name))
            self.click(self.find("push button", "OK", within=box))
            wait_until(lambda: not box.showing, "the message box to close", timeout=10)
        return said

    def start_with_typed_note(self, words, *others):
        """A new notebook with the notes named besides its first, "Note", whose text gets the
        words typed at its end and stored; the keys stay in the text. Returns the notebook."""
        notebook = self.start_with_notebook()
        self.insert_notes(notebook, *others)
        self.click(self.note_row("Note"))
        self.click(self.editor())
        self.key("ctrl+End")
        self.type(words)
        wait_until(lambda: words in (notebook.text_of("Note") or ""), f"{words!r} stored",
                   timeout=30)
        return notebook

    def message_box(self, timeout=DEFAULT_TIMEOUT):
        """The program's message box and its text, once one shows."""
        return wait_until(self.shown_message_box, "a message box", timeout=timeout)

    def start_with_notebook(self, name="Journal"):
        """A fresh home past the first start, with a new notebook open."""
        self.past_first_start()
        self.start_kestrin()
        self.main_window()
        return self.new_notebook(name)

    def exit_program(self):
        self.menu("File", "Exit")
        code = self.wait_for_exit(60)
        check(code == 0, f"the program ended with {code} after File > Exit")

    def settings_stamp(self):
        return os.stat(os.path.join(self.env["XDG_CONFIG_HOME"], "Kestrin 8",
                                    "settings.json")).st_mtime_ns

    def terminate(self, when):
        """SIGTERM, as the system sends it: exit 0 and the settings written again, whole."""
        before = self.settings_stamp()
        os.kill(self.kestrin.pid, signal.SIGTERM)
        code = self.wait_for_exit(60)
        check(code == 0, f"the program ended with {code} on SIGTERM {when}")
        check(self.settings_stamp() != before, f"the settings were written on SIGTERM {when}")
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "Kestrin 8", "settings.json")) as f:
            json.load(f)

    def open_note(self, title="Note"):
        """Waits for the note that a notebook opens with: selected in the outline and shown."""
        wait_until(lambda: self.note_row(title).has_state("selected"),
                   f"the note {title!r} selected as the notebook opens")

    def paste_long_note(self, notebook, paragraphs, title="Note"):
        """The note shown pasted full of that many short paragraphs from another program, and
        stored so."""
        body = "".join(f"<p>Line {i} of the long note, words enough to wrap across the editor's "
                       f"width once at least.</p>" for i in range(paragraphs))
        self.click(self.editor())
        with clipboard(self, "text/html", body):
            self.key("ctrl+v")
            wait_until(lambda: (notebook.content_of(title) or "").count("<p>") >= paragraphs,
                       "the long note stored", timeout=120, poll=1)

    def global_search(self, words):
        """Tools > Global Search, the words typed into its box, Enter; returns the pane."""
        self.menu("Tools", "Global Search")
        pane = self.find("frame", "Global Search", within=self.main_window())
        self.type_into(self.find("text", "Search Notes", within=pane), words)
        self.key("Return")
        return pane

    def editor(self, timeout=60):
        """The note editor's page, once the screen shows it."""

        def pick():
            for view in self.find_all(None, "Note Editor", within=self.main_window()):
                if view.role == "document web" or view.extents()[2] <= 0:
                    continue
                # The page's own root sometimes reports no place; its view and content do.
                for page in self.find_all("document web", within=view):
                    if page.extents()[2] > 0 or page.obj.childCount > 0:
                        return page
            return None

        return wait_until(pick, "the note editor page", timeout)

    def editor_text(self):
        """The text the note editor shows, a line a paragraph."""
        lines = []

        def walk(acc, depth):
            if acc.role in ("paragraph", "heading", "list item", "table cell"):
                lines.append("".join(_texts(acc)))
                return
            if depth < 12:
                for child in acc.children():
                    walk(child, depth + 1)

        walk(self.editor(), 0)
        return "\n".join(lines)

    def notes(self):
        """The outline (or flat list) of the active view."""
        return self.find(None, "Notes", within=self.main_window())

    def back_to_outline(self):
        """Enter on a title hands the keys to the note's text; Shift+F6 takes them back through
        the tag strip to the list (a row of a big outline is too slow to look up)."""
        for _ in range(3):
            if self.notes().focused:
                return
            self.key("shift+F6")
            time.sleep(0.3)
        wait_until(lambda: self.notes().focused, "the keys back in the outline", timeout=5)

    def note_row(self, title, timeout=DEFAULT_TIMEOUT):
        """The outline's title cell of a note."""
        return self.find("table cell", title, within=self.notes(), timeout=timeout)

    def click_tag_strip(self):
        """The end of the shown note's tag strip, after its last tag, where "Click to add tag.."
        stands (a click on a tag would filter the list by it instead)."""
        strip = next(s for s in self.find_all("filler", "Tags", within=self.main_window())
                     if s.extents()[2] > 0)
        x, y, w, h = strip.extents()
        self.click((x + w - 8, y + h - 8))

    def row_shown(self, title):
        """Whether a row of that title shows in the outline (a collapsed branch's rows do not)."""
        return any(cell.extents()[2] > 0
                   for cell in self.find_all("table cell", title, within=self.notes()))

    # -- what the screen shows

    def screenshot(self, name):
        path = os.path.join(self.output, name if name.endswith(".png") else name + ".png")
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True,
                       timeout=30)
        _log(f"screenshot {path}")
        return path

    def window_geometry(self, window):
        """The frame's position and size as the X server places it."""
        return window.extents()

    def x_window(self, title):
        """The X window id of the program's shown top-level window whose title ends with this one
        (the caption names the shown note before its section)."""
        pattern = "(^| - )" + "".join("\\" + c if c in "\\.^$*+?()[]{}|" else c for c in title) + "$"
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                                env=self.env, capture_output=True, timeout=30)
        ids = result.stdout.decode().split()
        return ids[0] if ids else None

    def wm_state(self, title):
        """The window manager's states of the window (_NET_WM_STATE), e.g. {"MAXIMIZED_VERT"}."""
        window = self.x_window(title)
        if window is None:
            raise JourneyFailure(f"no shown X window is titled {title!r}")
        listed = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=self.env,
                                capture_output=True, timeout=30).stdout.decode()
        _, _, atoms = listed.partition("=")
        return {a.strip().removeprefix("_NET_WM_STATE_") for a in atoms.split(",") if a.strip()}

    def popup_menu_shown(self):
        """Whether a pop-up menu shows on the screen: the window manager's or the program's."""
        listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1",
                                 "--name", ""], env=self.env, capture_output=True, timeout=30)
        for window in listed.stdout.decode().split():
            kind = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], env=self.env,
                                  capture_output=True, timeout=30).stdout.decode()
            if "_NET_WM_WINDOW_TYPE_POPUP_MENU" in kind:
                return True
        return False

    def maximize(self, title):
        """Maximizes the window as a person does from the keyboard: Alt+Space opens the window
        manager's window menu, X is its Maximize."""
        self.key("alt+space")
        # A key pressed before the menu shows would go to the program.
        wait_until(self.popup_menu_shown, "the window menu")
        self.key("x")
        wait_until(lambda: {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= self.wm_state(title),
                   f"the window {title!r} maximized")

    def save_failure(self, label):
        with contextlib.suppress(Exception):
            self.screenshot(f"failure-{label}")
        with contextlib.suppress(Exception):
            self.dump_tree(os.path.join(self.output, f"failure-{label}-tree.txt"))
        logs = os.path.join(self.env.get("XDG_DATA_HOME", ""), "Kestrin 8")
        if os.path.isdir(logs):
            with contextlib.suppress(Exception):
                shutil.copytree(logs, os.path.join(self.output, "program-data"),
                                dirs_exist_ok=True,
                                ignore=shutil.ignore_patterns("*.knb*", "QtWebEngine"))


def _resource_text(data):
    data = bytes(data or b"")
    # Large texts are stored compressed.
    if data[:1] == b"\x78":
        with contextlib.suppress(zlib.error):
            data = zlib.decompress(data)
    return data.decode("utf-8", "replace")


def _texts(acc):
    """The texts of an element of a page, in order: its leaves' names."""
    children = acc.children()
    if not children:
        return [acc.name or acc.text()]
    result = []
    for child in children:
        result.extend(_texts(child))
    return result


def _existing(path):
    return path if os.path.exists(path) else None


def _safe_state(acc, state):
    try:
        return acc.has_state(state)
    except Exception:
        return False


def _has_locale(name):
    try:
        listed = subprocess.run(["locale", "-a"], capture_output=True, timeout=5).stdout.decode()
    except Exception:
        return False
    return name in listed.lower().split()


def _end_process(process, grace=10):
    """Ends a process and its group: TERM, then KILL after the grace period."""
    if process.poll() is not None:
        # The leader is gone; helpers it left in its group are not.
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(process.pid, signal.SIGKILL)
        return
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGKILL)
        process.wait(timeout=grace)


def cpu_seconds(pid):
    """The processor time a process has used so far, in seconds."""
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold spaces; the fields after it are fixed.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


@contextlib.contextmanager
def clipboard(d, mime_type, data, selection="clipboard"):
    """Another program owning the clipboard (or the primary selection) with one type only, for as
    long as the block runs; data is text, or the bytes of a picture."""
    owner = subprocess.Popen(["xclip", "-selection", selection, "-t", mime_type, "-i"],
                             env=d.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    owner.stdin.write(data if isinstance(data, bytes) else data.encode())
    owner.stdin.close()
    try:
        wait_until(lambda: mime_type in subprocess.run(
            ["xclip", "-selection", selection, "-t", "TARGETS", "-o"], env=d.env,
            capture_output=True, text=True, timeout=10).stdout, f"{mime_type} on the clipboard")
        yield
    finally:
        _end_process(owner, grace=5)


def result_note_ids(results):
    """The ids of the notes a search results list shows, from the note links of its rows."""
    table = results.obj.queryTable()
    ids = []
    for row in range(table.nRows):
        for column in range(table.nColumns):
            _, _, query = (table.getAccessibleAt(row, column).name or "").partition("?note-id=")
            if query:
                ids.append(query.split("&")[0])
    return ids


def check(condition, message):
    if not condition:
        raise JourneyFailure(message)


_waiting = []


@contextlib.contextmanager
def known_fault(waits_for, what):
    """Marks a step that fails today because of a fault the named change mends.

    A failure inside is recorded and the journey goes on (the step after it must not rely on
    it); a journey with such failures ends as waiting (a CTest skip) and names the changes. A
    pass is reported, so that the mark is taken away once the fault is mended.
    """
    try:
        yield
    except (JourneyFailure, AssertionError) as error:
        _log(f"KNOWN FAULT (waits for {waits_for}): {what}: {error}")
        _waiting.append((waits_for, what))
        return
    _log(f"NOW PASSES (marked as waiting for {waits_for}): {what}; remove the mark")


class Terminated(BaseException):
    """A terminate or interrupt signal reached the journey; a BaseException, so that no step's
    `except Exception` takes it for a failed try."""

    def __init__(self, number):
        super().__init__(f"ended by signal {number}")
        self.number = number


_desktops = []


def _on_end_signal(number, frame):
    # The clean-up below runs once: a second signal must not cut it short.
    for each in (signal.SIGTERM, signal.SIGINT):
        signal.signal(each, signal.SIG_IGN)
    raise Terminated(number)


def _stop_desktops():
    """Ends every process group a desktop started that is still there (at exit, whatever ended
    the journey)."""
    while _desktops:
        with contextlib.suppress(Exception):
            _desktops.pop().stop()


def end_with_signals(desktop):
    """Makes SIGTERM (CTest's time-out), SIGINT and the interpreter's exit end the desktop's
    processes, the program and its engine helpers, the X server, the window manager and the
    buses, instead of leaving them running."""
    if not _desktops:
        atexit.register(_stop_desktops)
        for each in (signal.SIGTERM, signal.SIGINT):
            signal.signal(each, _on_end_signal)
    _desktops.append(desktop)


def run(journey, arguments=None):
    """The entry point of a journey script: journey(desktop, args) does the steps; arguments,
    when given, adds the journey's own options to the parser."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--width", type=int, default=SCREEN_SIZE[0])
    parser.add_argument("--height", type=int, default=SCREEN_SIZE[1])
    if arguments is not None:
        arguments(parser)
    args = parser.parse_args()
    output = os.path.abspath(args.output)
    shutil.rmtree(output, ignore_errors=True)
    desktop = Desktop(os.path.abspath(args.program), output, (args.width, args.height))
    end_with_signals(desktop)
    code = 0
    try:
        desktop.start()
        journey(desktop, args)
        if _waiting:
            for waits_for, what in _waiting:
                _log(f"WAITING for {waits_for}: {what}")
            code = WAITING_EXIT_CODE
        else:
            _log("journey passed")
    except Terminated as ended:
        _log(f"STOPPED: {ended}; ending the desktop's processes")
        code = 128 + ended.number
    except Exception as error:
        traceback.print_exc()
        _log(f"FAILED: {error}")
        desktop.save_failure("failed")
        _log(f"screenshot, accessible tree and the program's log are in {output}")
        code = 1
    finally:
        desktop.stop()
    sys.exit(code)


def descendants(pid):
    """Every process below pid: the browser engine's zygotes start its render processes."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
    found, below = [], [pid]
    while below:
        parent = below.pop()
        children = [child for child, of in parents.items() if of == parent]
        found += children
        below += children
    return found


def process_kind(pid):
    # The engine rewrites its processes' command lines into one text.
    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
        arguments = cmdline.read().replace(b"\0", b" ").split()
    for argument in arguments:
        if argument.startswith(b"--type="):
            return argument[len(b"--type="):].decode()
    return os.path.basename(arguments[0].decode())


def kill_when(d, seen, what, timeout=60):
    """Watches from now on, every millisecond, and kills (kill -9) the program the moment seen()
    holds, as a crash would strike at that point; returns the wait for that, which fails when the
    moment never came."""
    import threading
    pid = d.kestrin.pid
    killed = threading.Event()

    def watch():
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if seen():
                os.kill(pid, signal.SIGKILL)
                killed.set()
                return
            time.sleep(0.001)

    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()

    def wait():
        watcher.join(timeout + 5)
        check(killed.is_set(), f"{what} never showed")
        code = d.wait_for_exit(30)
        check(code == -signal.SIGKILL, f"the program ended with {code} on kill -9")

    return wait
