#!/usr/bin/python3
"""Benchmark of the real program on the screen beside the browser engine alone: how long a key
takes from the X server (an XTest key) until the screen shows it (the line at the caret read back
every 2 ms). Measured in one run, for the program and for a bare engine page (one editable
element holding the same markup: `bare_editor_page`, built beside the journeys):
- notes of about 2 KB, 200 KB and 1 MB, with a key every 0.15, 0.45 and 1 s;
- the first key 1.5 s after the first Return in a freshly opened 1 MB note;
- for the program, a small note of a notebook of 10,000 and one of 100,000 notes, with a key a
  little slower than the page's 400 ms save delay.
Prints each median and largest delay and the ratios: the program's over the bare page's, and the
large notebook's over the smaller one's. Not a test: its figures depend on how loaded the machine
is, which it prints too; compare figures within one run only.

    /usr/bin/python3 tests/journeys/key_paint_bench.py --program build/app/kestrin --output /tmp/bench

Some cases alone: --parts (of sizes, fresh, bare, notebooks), --sizes (of 2KB, 200KB, 1MB) and
--rhythms (seconds), each a comma-separated list; the bare page is measured at the same ones.
The program and the bare page are measured in the order --parts names them (the notebooks last),
so that two runs can take them in turn first.
"""

import ctypes
import os
import statistics
import subprocess
import tempfile
import time

from journey import check, clipboard, run, wait_until

SIZES = [("2 KB", 2_000), ("200 KB", 200_000), ("1 MB", 1_000_000)]
RHYTHMS = [0.15, 0.45, 1.0]
KEYS_PER_RHYTHM = 16
# A freshly opened note: the program (or the bare page) started anew on it each time.
FRESH_SIZE = ("1 MB", 1_000_000)
FRESH_TRIES = 3
FRESH_PAUSE_SECONDS = 1.5
# Notebooks of many notes, each of a short paragraph, made by the search pane's bench tool.
NOTEBOOKS = [10_000, 100_000]
NOTEBOOK_MAKER = os.path.join("info", "search", "goto_search_bench")
NOTEBOOK_RHYTHM = 0.45
BARE_PAGE = os.path.join("tests", "journeys", "bare_editor_page")
POLL_SECONDS = 0.002
GIVE_UP_SECONDS = 5.0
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
X11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
X11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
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
        self.size = (X11.XDisplayWidth(self.display, 0), X11.XDisplayHeight(self.display, 0))

    def visible(self, box):
        """The part of the box on the screen: the server refuses a grab that leaves it."""
        x, y, w, h = box
        x, y = max(0, min(x, self.size[0] - 1)), max(0, min(y, self.size[1] - 1))
        return x, y, max(1, min(w, self.size[0] - x)), max(1, min(h, self.size[1] - y))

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
    box = screen.visible(box)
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


def page_place(page):
    """The page's place on the screen: its root sometimes reports none (-1 wide) while its view
    does, and a box cut to that would be a column too narrow to show any key."""
    box = page.placed().extents()
    check(box[2] > 0 and box[3] > 0, f"the page placed on the screen: {box}")
    return box


def caret_line(d, page):
    """The place of the last paragraph (where the caret is) on the screen."""
    paragraphs = [p for p in d.find_all("paragraph", within=page) if p.extents()[2] > 0]
    check(paragraphs, "a paragraph of the page on the screen")
    x, y, w, h = paragraphs[-1].extents()
    page_x, _, page_w, _ = page_place(page)
    return max(x, page_x), y, min(w, page_w - 20, 400), max(h, 16)


def lower_band(page):
    """The lower part of the page's view, where the caret is after Ctrl+End and Return in a note
    longer than the view: found before the Return, so that no question to the page waits for
    the stall being measured."""
    x, y, w, h = page_place(page)
    top = y + h // 2
    return x + 4, top, min(w - 24, 400), h - h // 2 - 2


def load():
    return "load average " + " ".join(f"{n:.2f}" for n in os.getloadavg())


def keys_at(screen, box, rhythm):
    delays = []
    for _ in range(KEYS_PER_RHYTHM):
        began = time.perf_counter()
        delays.append(key_to_paint(screen, box))
        time.sleep(max(0.0, rhythm - (time.perf_counter() - began)))
    return delays


def report(results, what, delays):
    median, largest = statistics.median(delays) * 1000, max(delays) * 1000
    results[what] = (median, largest)
    missed = sum(1 for delay in delays if delay >= GIVE_UP_SECONDS)
    print(f"{' / '.join(what)}: key to paint median {median:.1f} ms, max {largest:.1f} ms "
          f"({len(delays)} keys" + (f", {missed} never seen painted" if missed else "") + ")",
          flush=True)


def rhythms(d, screen, page, results, who, label):
    for rhythm in d.bench_rhythms:
        d.key("ctrl+End")
        d.key("Return")
        time.sleep(1.5)
        report(results, (who, label, f"{rhythm:.2f} s"),
               keys_at(screen, caret_line(d, page), rhythm))


def first_key_after_return(d, screen, page):
    """Ctrl+End in the note just shown, Return, and the key typed 1.5 s later."""
    d.click(page)
    d.key("ctrl+End")
    time.sleep(1.0)
    box = lower_band(page)
    d.key("Return")
    time.sleep(FRESH_PAUSE_SECONDS)
    return key_to_paint(screen, box)


# -- the program

def kestrin_sizes(d, screen, results):
    notebook = d.start_with_notebook()
    d.open_note()
    pasted = 0
    for label, size in d.bench_sizes:
        page = d.editor()
        d.click(page)
        d.key("ctrl+End")
        with clipboard(d, "text/html", big_html(size - pasted)):
            d.key("ctrl+v")
            wait_until(lambda: len(notebook.content_of("Note") or "") >= size * 0.9,
                       f"the {label} note stored", timeout=180, poll=1)
        pasted = size
        if "sizes" in d.bench_parts:
            rhythms(d, screen, d.editor(), results, "program", label)
    d.exit_program()
    if "fresh" not in d.bench_parts or FRESH_SIZE not in d.bench_sizes:
        return
    delays = []
    for _ in range(FRESH_TRIES):
        d.start_kestrin()
        d.main_window(timeout=120)
        page = d.editor(timeout=120)
        time.sleep(3)
        delays.append(first_key_after_return(d, screen, page))
        print(f"program, freshly opened {FRESH_SIZE[0]} note: first key after the first Return "
              f"{delays[-1] * 1000:.1f} ms", flush=True)
        d.exit_program()
    report(results, ("program", FRESH_SIZE[0], "first key after Return"), delays)


def kestrin_notebooks(d, screen, results):
    for count in NOTEBOOKS:
        path = os.path.join(d.home, "Documents", f"Notes{count}.knb")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        maker = os.path.join(os.path.dirname(d.program), NOTEBOOK_MAKER)
        made = subprocess.run([maker, str(count), f"--notebook={path}"], capture_output=True,
                              timeout=900, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
        check(made.returncode == 0 and os.path.exists(path),
              f"the notebook of {count} notes made: {made.stderr[-300:]!r}")
        d.write_settings({"ShowWelcome": False, "FirstRun8": False, "EmptyWorkspaceOnStart": True})
        d.start_kestrin(path)
        wait_until(lambda: d.main_window().name != "Kestrin", f"the notebook of {count} open",
                   timeout=180)
        page = d.editor(timeout=120)
        time.sleep(3)
        d.click(page)
        d.key("ctrl+End")
        d.key("Return")
        time.sleep(1.5)
        report(results, ("program", f"small note of {count:,} notes", f"{NOTEBOOK_RHYTHM:.2f} s"),
               keys_at(screen, caret_line(d, page), NOTEBOOK_RHYTHM))
        d.exit_program()
        os.remove(path)


# -- the bare engine page

def start_bare(d, program, content):
    """The bare page started in the program's place, so the desktop's look-ups and its end
    reach it."""
    d.runs += 1
    log = open(os.path.join(d.output, f"bare-page-run{d.runs}.log"), "ab")
    d.kestrin = subprocess.Popen([program, content], env=d.env, cwd=d.home, stdout=log,
                                 stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                 start_new_session=True)
    window = d.window("Bare Editor Page", timeout=60)
    page = d.find("document web", within=window, timeout=60)
    wait_until(lambda: d.find_all("paragraph", within=page), "the bare page's text", timeout=60)
    time.sleep(3)
    return page


def bare_sizes(d, screen, results, program):
    folder = tempfile.mkdtemp(prefix="bare-page-", dir=d.root)
    for label, size in d.bench_sizes:
        content = os.path.join(folder, f"{size}.html")
        with open(content, "w") as f:
            f.write(big_html(size))
        page = start_bare(d, program, content)
        d.click(page)
        rhythms(d, screen, page, results, "bare page", label)
        d.stop_kestrin()
        if (label, size) == FRESH_SIZE and "fresh" in d.bench_parts:
            delays = []
            for _ in range(FRESH_TRIES):
                page = start_bare(d, program, content)
                delays.append(first_key_after_return(d, screen, page))
                print(f"bare page, freshly opened {label} note: first key after the first "
                      f"Return {delays[-1] * 1000:.1f} ms", flush=True)
                d.stop_kestrin()
            report(results, ("bare page", label, "first key after Return"), delays)


def ratio(a, b):
    return f"{a / b:5.2f}x" if b > 0 else "  n/a"


def summary(results):
    print("key to paint, median and max in ms, the program against the bare engine page:")
    for (who, label, rhythm), (median, largest) in results.items():
        if who != "program" or "notes" in label:
            continue
        bare = results.get(("bare page", label, rhythm))
        line = f"  {label:>6} note, {rhythm:>22}: program {median:7.1f} / {largest:7.1f}"
        if bare:
            line += (f"   bare page {bare[0]:7.1f} / {bare[1]:7.1f}   ratio median "
                     f"{ratio(median, bare[0])}, max {ratio(largest, bare[1])}")
        print(line)
    counts = [key for key in results if "notes" in key[1]]
    for key in counts:
        median, largest = results[key]
        print(f"  {key[1]:>28}, {key[2]}: median {median:7.1f}, max {largest:7.1f}")
    if len(counts) == 2:
        (small, big) = (results[counts[0]], results[counts[1]])
        print(f"  {NOTEBOOKS[1]:,} notes against {NOTEBOOKS[0]:,}: median {ratio(big[0], small[0])},"
              f" max {ratio(big[1], small[1])}", flush=True)


def bench(d, args):
    bare_page = args.bare_page or os.path.join(
        os.path.dirname(os.path.dirname(d.program)), BARE_PAGE)
    check(os.path.exists(bare_page), f"the bare engine page program at {bare_page}")
    d.past_first_start()
    screen = Screen(d.env["DISPLAY"])
    print(f"start: {load()}", flush=True)
    d.bench_parts = args.parts.split(",")
    d.bench_sizes = [s for s in SIZES if s[0].replace(" ", "") in args.sizes.split(",")]
    d.bench_rhythms = [float(r) for r in args.rhythms.split(",")]
    results = {}
    # In the order the parts are named, so that runs can alternate which goes first.
    program_at = min((d.bench_parts.index(p) for p in ("sizes", "fresh") if p in d.bench_parts),
                     default=None)
    bare_at = d.bench_parts.index("bare") if "bare" in d.bench_parts else None
    measures = [(program_at, lambda: kestrin_sizes(d, screen, results)),
                (bare_at, lambda: bare_sizes(d, screen, results, bare_page))]
    for _, measure in sorted((m for m in measures if m[0] is not None), key=lambda m: m[0]):
        measure()
    if "notebooks" in d.bench_parts:
        kestrin_notebooks(d, screen, results)
    print(f"end: {load()}", flush=True)
    summary(results)


def options(parser):
    parser.add_argument("--bare-page", default=None)
    parser.add_argument("--parts", default="sizes,fresh,bare,notebooks")
    parser.add_argument("--sizes", default=",".join(label.replace(" ", "") for label, _ in SIZES))
    parser.add_argument("--rhythms", default=",".join(str(r) for r in RHYTHMS))


run(bench, options)
