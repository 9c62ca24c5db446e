"""A connection of its own to the journey's X server: grabs a part of the screen and presses keys
with the time of the press known to the millisecond, without asking the program anything."""

import ctypes
import time

from journey import check

X_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)
X_Z_PIXMAP = 2
XK_RETURN = 0xFF0D
XK_END = 0xFF57
XK_HOME = 0xFF50
XK_Z = 0x7A
XK_N = 0x6E
XK_CONTROL_L = 0xFFE3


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
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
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

    def press(self, keysym, modifier=None):
        """Presses and releases the key, with the modifier held where given; the time the press
        left for the server."""
        code = self.x11.XKeysymToKeycode(self.display, keysym)
        held = self.x11.XKeysymToKeycode(self.display, modifier) if modifier else None
        if held:
            self.xtst.XTestFakeKeyEvent(self.display, held, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XSync(self.display, 0)
        pressed = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        if held:
            self.xtst.XTestFakeKeyEvent(self.display, held, 0, 0)
        self.x11.XSync(self.display, 0)
        return pressed

    def move(self, x, y):
        """Puts the pointer at the place of the screen."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)

    def click(self, button=1):
        """Presses and releases the mouse button where the pointer is; the time the press left
        for the server."""
        self.xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
        self.x11.XSync(self.display, 0)
        pressed = time.monotonic()
        self.xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        self.x11.XSync(self.display, 0)
        return pressed


# A part of the screen is taken as painted once it stayed the same this long.
REST_SECONDS = 1.5
PROBE_LIMIT_SECONDS = 30
PROBE_PAUSE_SECONDS = 0.002
DONE_PAUSE_SECONDS = 0.05


def time_to_rest(screen, box, act, rest=REST_SECONDS, done=None):
    """Runs act (which presses a key or clicks and returns when) and watches the box: the
    milliseconds from the press to the last change before the box rested, and every change's
    time. Where done is given (a check that the act's work reached the program's file, say), a
    box that stays still before done says so is a window busy with that work, not at rest: it
    rests once done is true and nothing changed for rest after that."""
    changes = []
    last = screen.grab(box)
    pressed = act()
    start = time.monotonic()
    changed = start
    ready = start if done is None else None
    asked = start
    while True:
        now = time.monotonic()
        if now - start > PROBE_LIMIT_SECONDS:
            break
        if changes and now - changed > rest:
            # Asked only while the box is still, and not at every grab: the check reads the
            # file or the program, which the probe should not load.
            if ready is None and now - asked > DONE_PAUSE_SECONDS:
                asked = now
                if done():
                    ready = time.monotonic()
            if ready is not None and now - max(changed, ready) > rest:
                break
        shot = screen.grab(box)
        if shot != last:
            changed = time.monotonic()
            changes.append(changed)
            last = shot
        time.sleep(PROBE_PAUSE_SECONDS)
    offsets = [1000 * (t - pressed) for t in changes]
    return (offsets[-1] if offsets else float("nan")), offsets
