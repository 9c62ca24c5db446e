#!/usr/bin/python3
"""Benchmark of the real program on the screen: how long a key takes from the X server (an XTest
key) until the screen shows it (the line at the caret read back every 2 ms), in a note of about
200 KB and one of about 1 MB, with a key every 0.15, 0.45 and 1 s, and in a small note as the
baseline. Prints the median and the largest delay of each against the goal (median under one
frame, no key over 100 ms). Not a test: its figures depend on how loaded the machine is, which
it prints too.

    /usr/bin/python3 tests/journeys/key_paint_bench.py --program build/app/kestrin --output /tmp/bench
"""

import ctypes
import os
import statistics
import time

from journey import clipboard, run, wait_until

# (label, size, rhythms): the small note is the baseline, measured at the middle rhythm.
NOTES = [("small", 2_000, [0.45]),
         ("200 KB", 200_000, [0.15, 0.45, 1.0]),
         ("1 MB", 1_000_000, [0.15, 0.45, 1.0])]
GOAL_MEDIAN_MS = 16
GOAL_MAX_MS = 100
KEYS_PER_RHYTHM = 16
POLL_SECONDS = 0.002
GIVE_UP_SECONDS = 3.0
# A glyph changes more columns of the line than the caret's blink does.
MIN_CHANGED_COLUMNS = 3

X11 = ctypes.cdll.LoadLibrary("libX11.so.6")
XTST = ctypes.cdll.LoadLibrary("libXtst.so.6")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XGetImage.restype = ctypes.POINTER(XImage)
X11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
X11.XKeysymToKeycode.restype = ctypes.c_ubyte
X11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X11.XFlush.argtypes = [ctypes.c_void_p]
XTST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


class Screen:
    def __init__(self, display_name):
        self.display = X11.XOpenDisplay(display_name.encode())
        self.root = X11.XDefaultRootWindow(self.display)
        self.key_a = X11.XKeysymToKeycode(self.display, ord("a"))

    def grab(self, box):
        x, y, w, h = box
        image = X11.XGetImage(self.display, self.root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
        contents = image.contents
        data = ctypes.string_at(contents.data, contents.bytes_per_line * h)
        stride, step = contents.bytes_per_line, contents.bits_per_pixel // 8
        X11.XDestroyImage(image)
        return data, stride, step

    def press(self, keycode):
        XTST.XTestFakeKeyEvent(self.display, keycode, True, 0)
        XTST.XTestFakeKeyEvent(self.display, keycode, False, 0)
        X11.XFlush(self.display)


def changed_columns(before, after, width, height):
    data_a, stride, step = before
    data_b = after[0]
    columns = set()
    for row in range(height):
        start = row * stride
        line_a = data_a[start:start + width * step]
        line_b = data_b[start:start + width * step]
        if line_a == line_b:
            continue
        for column in range(width):
            at = column * step
            if line_a[at:at + step] != line_b[at:at + step]:
                columns.add(column)
    return len(columns)


def key_to_paint(screen, box):
    """Seconds from the key to the first frame that shows more than a caret's blink."""
    _, _, w, h = box
    before = screen.grab(box)
    start = time.perf_counter()
    screen.press(screen.key_a)
    while time.perf_counter() - start < GIVE_UP_SECONDS:
        now = screen.grab(box)
        if changed_columns(before, now, w, h) >= MIN_CHANGED_COLUMNS:
            return time.perf_counter() - start
        time.sleep(POLL_SECONDS)
    return GIVE_UP_SECONDS


def big_html(size):
    line = ("<p>Paragraph {0} of the long note, with enough words in it to wrap once or twice "
            "across the editor so that the page lays out a realistic amount of text.</p>")
    parts, total, i = [], 0, 0
    while total < size:
        part = line.format(i)
        parts.append(part)
        total += len(part)
        i += 1
    return "".join(parts)


def caret_line(d):
    """The place of the last paragraph (where the caret is) on the screen."""
    paragraphs = [p for p in d.find_all("paragraph", within=d.editor()) if p.extents()[2] > 0]
    x, y, w, h = paragraphs[-1].extents()
    editor_x, _, editor_w, _ = d.editor().extents()
    return max(x, editor_x), y, min(w, editor_w - 20, 400), max(h, 16)


def load():
    return "load average " + " ".join(f"{n:.2f}" for n in os.getloadavg())


def journey(d, args):
    notebook = d.start_with_notebook()
    d.open_note()
    screen = Screen(d.env["DISPLAY"])
    print(f"start: {load()}", flush=True)
    results = []
    pasted = 0
    for label, size, rhythms in NOTES:
        d.click(d.editor())
        d.key("ctrl+End")
        with clipboard(d, "text/html", big_html(size - pasted)):
            d.key("ctrl+v")
            wait_until(lambda: len(notebook.content_of("Note") or "") >= size * 0.9,
                       f"the {label} note stored", timeout=180, poll=1)
        pasted = size
        for rhythm in rhythms:
            d.key("ctrl+End")
            d.key("Return")
            time.sleep(1.5)
            box = caret_line(d)
            delays = []
            for _ in range(KEYS_PER_RHYTHM):
                began = time.perf_counter()
                delays.append(key_to_paint(screen, box))
                time.sleep(max(0.0, rhythm - (time.perf_counter() - began)))
            median, largest = statistics.median(delays) * 1000, max(delays) * 1000
            results.append((label, rhythm, median, largest))
            print(f"{label} note, a key every {rhythm:.2f} s: key to paint median "
                  f"{median:.1f} ms, max {largest:.1f} ms ({len(delays)} keys)", flush=True)
    print(f"end: {load()}", flush=True)
    print(f"key to paint (goal: median < {GOAL_MEDIAN_MS} ms, max < {GOAL_MAX_MS} ms)")
    for label, rhythm, median, largest in results:
        verdict = ("baseline" if label == "small" else
                   "met" if median < GOAL_MEDIAN_MS and largest < GOAL_MAX_MS else "not met")
        print(f"  {label:>7} note, a key every {rhythm:.2f} s: median {median:6.1f} ms, "
              f"max {largest:6.1f} ms  {verdict}", flush=True)
    d.exit_program()


run(journey)
