#!/usr/bin/python3
"""Benchmark of the real program on a notebook of 100,000 notes (20 top-level rows): Enter in the
file dialog of File > Open Notebook... to the painted outline (goal < 300 ms), Enter in the
password dialog of the encrypted copy to its painted outline less the key derivation (goal
< 150 ms), and Enter (a new note) in the fully expanded outline to the painted row (goal
< 100 ms). A probe grabs the outline's part of the screen every few milliseconds; a figure is the
time from the key's press to the last change of that part before it rests. Not a test: it prints
figures.

    /usr/bin/python3 tests/journeys/outline_bench.py --program build/app/kestrin --output /tmp/ob
"""

import ctypes
import os
import re
import statistics
import subprocess
import time

from journey import Notebook, check, run, wait_until

PASSWORD = "bench password"
ROUNDS = 3
# The outline is taken as painted once its part of the screen stayed the same this long.
REST_SECONDS = 1.5
PROBE_LIMIT_SECONDS = 30
PROBE_PAUSE_SECONDS = 0.002
X_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)
X_Z_PIXMAP = 2
XK_RETURN = 0xFF0D


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


class Screen:
    """A connection of its own to the X server: grabs a part of the screen and presses keys with
    the time of the press known to the millisecond."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        check(self.display, f"the probe's connection to {display}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def grab(self, box):
        x, y, width, height = box
        image = self.x11.XGetImage(self.display, self.root, x, y, width, height, X_ALL_PLANES,
                                   X_Z_PIXMAP)
        if not image:
            return None
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        self.x11.XFree(image.contents.data)
        self.x11.XFree(image)
        return hash(data)

    def press(self, keysym):
        """Presses and releases the key; the time the press left for the server."""
        code = self.x11.XKeysymToKeycode(self.display, keysym)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XSync(self.display, 0)
        pressed = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)
        return pressed


def time_to_rest(screen, box, act):
    """Runs act (which presses a key or clicks and returns when) and watches the box: the
    milliseconds from the press to the last change before the box rested, and every change's
    time."""
    changes = []
    last = screen.grab(box)
    pressed = act()
    start = time.monotonic()
    changed = start
    while True:
        now = time.monotonic()
        if changes and now - changed > REST_SECONDS or now - start > PROBE_LIMIT_SECONDS:
            break
        shot = screen.grab(box)
        if shot != last:
            changed = time.monotonic()
            changes.append(changed)
            last = shot
        time.sleep(PROBE_PAUSE_SECONDS)
    offsets = [1000 * (t - pressed) for t in changes]
    return (offsets[-1] if offsets else float("nan")), offsets


def file_dialog(d):
    def pick():
        for w in d.windows():
            if w.role in ("dialog", "frame") and w.showing and w.name != d.main_window().name:
                if d.find_all("text", "File name:", within=w):
                    return w
        return None

    return wait_until(pick, "the file dialog")


def open_notebook_dialog(d, path):
    """File > Open Notebook... with the file's path typed; Enter is left to the caller."""
    d.menu("File", "Open Notebook...")
    dialog = file_dialog(d)
    d.type_into(d.find("text", "File name:", within=dialog), path)
    time.sleep(0.5)
    return dialog


def close_notebook(d):
    d.menu("File", "Close Notebook")
    wait_until(lambda: d.main_window().name == "Kestrin", "the notebook closed", timeout=60)


def outline_shown(d):
    d.window("Section 1 - Kestrin", timeout=120, contains=True)
    d.note_row("Note 1", timeout=120)


def make_notebook(program, path, password=None, notes=None):
    maker = os.path.join(os.path.dirname(program), "panes", "large_outline_notebook")
    extra = ([password] if password else []) + ([str(notes)] if notes else [])
    result = subprocess.run([maker, path] + extra, check=True, capture_output=True, text=True,
                            timeout=600)
    print(result.stdout.strip(), flush=True)
    found = re.search(r"key derivation: (\d+) ms", result.stdout)
    return int(found.group(1)) if found else 0


def report(label, figures, goal, less=0):
    shown = ", ".join(f"{f:.0f}" for f in figures)
    line = f"{label}: median {statistics.median(figures) - less:.0f} ms"
    if less:
        line += (f" beyond the key derivation of {less:.0f} ms "
                 f"({statistics.median(figures):.0f} in all)")
    print(f"{line}; runs {shown} ms (goal < {goal} ms)", flush=True)


def bench(d, args):
    folder = os.path.join(d.home, "Documents")
    os.makedirs(folder, exist_ok=True)
    plain = os.path.join(folder, "Large.knb")
    encrypted = os.path.join(folder, "Large encrypted.knb")
    make_notebook(d.program, plain)
    derivation = make_notebook(d.program, encrypted, PASSWORD)

    d.past_first_start()
    d.start_kestrin()
    d.main_window()
    screen = Screen(d.env["DISPLAY"])
    # A first opening finds where the outline is drawn and warms the file's pages.
    open_notebook_dialog(d, plain)
    d.key("Return")
    outline_shown(d)
    x, y, width, height = d.notes().extents()
    box = (x, y, width, min(height, 400))
    close_notebook(d)

    figures = []
    for _ in range(ROUNDS):
        open_notebook_dialog(d, plain)
        figure, changes = time_to_rest(screen, box, lambda: screen.press(XK_RETURN))
        outline_shown(d)
        d.screenshot("plain-opened")
        print(f"  plain: changes at {', '.join(f'{c:.0f}' for c in changes)} ms", flush=True)
        figures.append(figure)
        close_notebook(d)
    report("Enter in the open dialog to the painted outline, plain", figures, 300)

    # The derivation's time varies with the machine's load: measured again around the rounds on
    # a small file, the median stands for it.
    scratch = os.path.join(folder, "Derivation.knb")
    derivations = [derivation, make_notebook(d.program, scratch, PASSWORD, notes=1)]
    figures = []
    for _ in range(ROUNDS):
        open_notebook_dialog(d, encrypted)
        d.key("Return")
        prompt = d.window("Notebook Password", timeout=60)
        field = d.find("password text", "Enter Password:", within=prompt)
        wait_until(lambda: field.focused, "the focus in the password field")
        d.type(PASSWORD)
        time.sleep(0.5)
        figure, changes = time_to_rest(screen, box, lambda: screen.press(XK_RETURN))
        outline_shown(d)
        d.screenshot("encrypted-opened")
        print(f"  encrypted: changes at {', '.join(f'{c:.0f}' for c in changes)} ms", flush=True)
        figures.append(figure)
        close_notebook(d)
    derivations.append(make_notebook(d.program, scratch, PASSWORD, notes=1))
    report("Enter in the password dialog to the painted outline, encrypted", figures, 150,
           less=statistics.median(derivations))

    # Walking 100,000 accessible rows takes minutes, so the expanded outline is watched on the
    # screen and the titles are checked in the file.
    open_notebook_dialog(d, plain)
    d.key("Return")
    outline_shown(d)
    d.click(d.note_row("Note 1"))
    bar = d.find("menu bar", within=d.main_window())
    view = d.find("menu item", "View", within=bar)
    d.click(view)
    x, y = d._menu_entry("Expand All", 30, within=view).center()
    d.xdotool("mousemove", "--sync", x, y)
    figure, _ = time_to_rest(screen, box,
                             lambda: (time.monotonic(), d.xdotool("click", "1"))[0])
    print(f"View > Expand All to the painted outline: {figure:.0f} ms", flush=True)
    d.screenshot("expanded")
    notebook = Notebook(plain)
    figures = []
    for round in range(ROUNDS):
        figure, changes = time_to_rest(screen, box, lambda: screen.press(XK_RETURN))
        print(f"  new note: changes at {', '.join(f'{c:.0f}' for c in changes)} ms", flush=True)
        figures.append(figure)
        d.screenshot(f"expanded-new-note-{round}")
        title = f"Added {round}"
        d.type(title)
        d.key("Return")
        wait_until(lambda: title in notebook.titles(), f"{title!r} stored", timeout=60)
        time.sleep(REST_SECONDS)
    report("Enter (new note) in the fully expanded outline to the painted row", figures, 100)


run(bench)
