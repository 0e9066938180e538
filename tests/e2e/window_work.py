#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the real vyuneta window and checks that it shows its work and answers while it works.

Under openbox, then matchbox: during an endless plot of 120, 37, 200 with step 1e-8 the canvas
changes at least 20 times a second (distinct pictures of the drawing area over 3 s); a radius
thumb dragged during a plot of 1e12 steps shows the new curve within 100 ms; text typed into
«Число циклов» during a plot is there afterwards (the model saved from it holds it); Escape ends
the plot within 50 ms; the canvas under the colour dialog keeps its picture; a picture saved into
a pipe whose reader does not read leaves the window repainting and answering, and SIGTERM then
writes the models and ends the program within a second. Those figures are the targets with
--measure; as a test among others on a busy machine it holds them to looser bounds and prints
them.

Uses the X server, window manager and helpers of real_window.py. Exit status: 0 passed, 1 failed,
77 skipped (no X server tools here).
"""

import ctypes
import hashlib
import os
import signal
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window as rw  # noqa: E402

MODELS = [
    ["Длинная", "120", "37", "200", "1e-8", "1", "1", "9e999", ""],
    ["Круг", "50", "65", "0", "0.001", "1", "1", "1e12", ""],
    ["Большая", "120", "37", "200", "0.5", "1", "1", "3000", ""],
]
# The targets, which --measure holds the run to on a quiet machine. As a test among others on a
# busy one the run is held to what no loaded machine misses by far: the figures are printed.
TARGETS = {"frames": 20, "drag": 0.1, "escape": 0.05, "signal": 1.0}
UNDER_LOAD = {"frames": 5, "drag": 1.0, "escape": 0.5, "signal": 1.0}


class Shots:
    """Quick pictures of a part of the screen, as a hash of its pixels, through the test's own
    connection to the X server: about 10 ms each, where a screenshot by a program takes 100."""

    class Image(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                    ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]

    def __init__(self, display):
        x = self.x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(self.Image)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.d = x.XOpenDisplay(display.encode())
        if not self.d:
            raise rw.Failure(f"the test could not open display {display} itself")
        self.root = x.XDefaultRootWindow(self.d)

        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_int, ctypes.c_ulong]
        self.name = x.XInternAtom(self.d, b"_NET_WM_NAME", 0)
        self.utf8 = x.XInternAtom(self.d, b"UTF8_STRING", 0)

    def close(self):
        self.x.XCloseDisplay(self.d)

    def title(self, window):
        """The window's title, read without a program of its own: a millisecond or so."""
        kind, size, items, left = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        self.x.XGetWindowProperty(self.d, window, self.name, 0, 1024, 0, self.utf8,
                                  ctypes.byref(kind), ctypes.byref(size), ctypes.byref(items),
                                  ctypes.byref(left), ctypes.byref(data))
        if not data.value:
            return ""
        text = ctypes.string_at(data.value, items.value).decode(errors="replace")
        self.x.XFree(data)
        return text

    def move(self, x, y):
        """The pointer moved to (x, y) on the screen, at once."""
        self.xtest.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x.XFlush(self.d)

    def key(self, keysym):
        """A key pressed and released, sent at once (xdotool takes a process start)."""
        code = self.x.XKeysymToKeycode(self.d, keysym)
        self.xtest.XTestFakeKeyEvent(self.d, code, 1, 0)
        self.xtest.XTestFakeKeyEvent(self.d, code, 0, 0)
        self.x.XFlush(self.d)

    def hash(self, left, top, width, height):
        image = self.x.XGetImage(self.d, self.root, left, top, width, height, 0xFFFFFFFF, 2)
        if not image:
            raise rw.Failure("the X server gave no picture of the screen")
        c = image.contents
        digest = hashlib.blake2b(ctypes.string_at(c.data, c.bytes_per_line * c.height),
                                 digest_size=16).digest()
        self.x.XFree(c.data)
        self.x.XFree(image)
        return digest


class WorkRun:
    def __init__(self, session, window_manager, limits):
        self.s = session
        self.limits = limits
        self.wm = window_manager
        self.run = rw.Run(session)
        self.signals = rw.SignalRun(session, self.run)
        self.plots = rw.PlotRun(session, self.run, self.signals)
        self.windows = rw.WindowRun(session, self.run, self.plots)
        self.shots = None
        self.figures = []

    def area(self):
        """The drawing area on the screen: left, top, width, height."""
        left, top, right, bottom = self.run.drawing_area()
        return self.s.client[0] + left, self.s.client[1] + top, right - left, bottom - top

    def area_hash(self):
        return self.shots.hash(*self.area())

    def pick(self, index):
        s = self.s
        x, y = self.run.frame4_point(8 + 40, 16 + 10)
        s.click(x, y)
        left, top, width, height = s.poll("the list of models opened under Combo1", s.popup)
        time.sleep(0.5)  # the list takes no release within the double-click time
        entry = height / len(MODELS)
        s.xdotool("mousemove", left + width // 2, int(top + (index + 0.5) * entry), "click", 1)
        s.rest_pointer()
        s.poll("the list of models closed after the pick", lambda: s.popup() is None)

    def colour_dialog(self):
        """The program's one open dialog window (the colour chooser's title is Qt's own)."""
        for window, info in self.s.program_windows().items():
            if window != self.s.window and not info["override"]:
                return window
        return None

    def running(self):
        return "Esc — стоп" in self.plots.title()

    def escape(self):
        escape = 0xFF1B
        sent = time.monotonic()
        self.shots.key(escape)
        while self.shots.title(self.s.window) != "Вьюнета":
            time.sleep(0.001)
            if time.monotonic() - sent > 2.0:
                raise rw.Failure(f"the title is still \"{self.plots.title()}\" 2 s after Escape")
        return time.monotonic() - sent

    def all(self):
        s = self.s
        s.start_program()
        self.run.window_opens_maximised_with_the_dot()
        self.shots = Shots(s.display)
        self.plots.connect()
        try:
            s.run(["setxkbmap", "-layout", "us"])
            self.frames_during_an_endless_plot()
            self.thumb_drag_during_a_long_plot()
            self.canvas_under_the_colour_dialog()
            self.typing_during_a_plot()
            self.stuck_save_and_sigterm()
        finally:
            self.plots.disconnect()
            self.shots.close()

    def frames_during_an_endless_plot(self):
        s = self.s
        self.pick(0)
        s.poll("the endless plot's title", self.running, 3.0)
        seen, shots = set(), 0
        started = time.monotonic()
        while time.monotonic() - started < 3.0:
            seen.add(self.area_hash())
            shots += 1
        rate = len(seen) / 3.0
        s.screen("endless-plot-growing")
        self.figures.append(f"{len(seen)} distinct canvas pictures in 3 s of {shots} shots "
                            f"({rate:.1f} a second)")
        if rate < self.limits["frames"]:
            raise rw.Failure(f"the canvas changed {rate:.1f} times a second during the plot, "
                             f"not {self.limits['frames']}")
        took = self.escape()
        self.figures.append(f"Escape ended the endless plot in {took * 1000:.0f} ms")
        if took > self.limits["escape"]:
            raise rw.Failure(f"the plot took {took * 1000:.0f} ms to end after Escape")

    def thumb_drag_during_a_long_plot(self):
        s = self.s
        self.pick(1)  # a circle (C = 0) of 1e12 steps: C's thumb sits at the top of its bar
        s.poll("the long plot's title", self.running, 3.0)
        time.sleep(0.3)  # the circle is whole: the picture no longer changes
        # The middle of the picture, where the circle (radius 115) and the new curve lie: a
        # small shot, so that the test's own reading holds up the X server little.
        cx, cy = s.client[0] + s.client[2] // 2, s.client[1] + s.client[3] // 2
        middle = (cx - 150, cy - 150, 300, 300)
        before = self.shots.hash(*middle)
        x, y = self.run.slider_point(3, rw.BAR_WIDTH + 5)
        left, top = s.client[0], s.client[1]
        s.xdotool("mousemove", left + x, top + y, "mousedown", 1)
        try:
            moved = time.monotonic()
            self.shots.move(left + x, top + y + 40)
            while self.shots.hash(*middle) == before:
                time.sleep(0.002)
                if time.monotonic() - moved > 2.0:
                    raise rw.Failure("the curve did not change within 2 s of the thumb's move")
            took = time.monotonic() - moved
        finally:
            s.xdotool("mouseup", 1)
            s.rest_pointer()
        s.screen("after-drag")
        self.figures.append(f"Slider3's thumb moved during the 1e12-step plot: the new curve "
                            f"showed after {took * 1000:.0f} ms")
        if took > self.limits["drag"]:
            raise rw.Failure(f"the new curve showed {took * 1000:.0f} ms after the thumb's move")
        s.poll("the plot of the drag's position runs", self.running, 3.0)
        self.escape()

    def typing_during_a_plot(self):
        s = self.s
        self.pick(0)
        s.poll("the endless plot's title", self.running, 3.0)
        self.signals.type_into(rw.TEXT8, "4242")
        if not self.running():
            raise rw.Failure("typing into «Число циклов» ended the plot")
        self.escape()  # into the text box, which leaves it to the window
        # The typed number goes into a model saved now, which the close writes.
        s.click(*self.run.frame4_point(8 + 16, 40 + 12))
        self.run.wait_for_dialog("Сохранение")
        s.xdotool("type", "--delay", 80, "typed")
        s.xdotool("key", "Return")
        s.poll("the name prompt closed", lambda: s.dialog("Сохранение") is None)
        self.typed_model = "typed"

    def canvas_under_the_colour_dialog(self):
        s = self.s
        self.pick(2)
        s.poll("the model's plot ended", lambda: not self.running(), 3.0)
        time.sleep(0.3)
        shown = s.client_picture("before-colour-dialog")
        inked = len(self.run.marks(shown))
        left, top, w, h = self.windows.swatch_rect()
        s.click(left + w // 2, top + h // 2)
        dialog = s.poll("the colour dialog opened", self.colour_dialog)
        time.sleep(0.5)
        under = s.client_picture("under-colour-dialog")
        covered = s.window_info(dialog)["rect"]
        # What the dialog leaves uncovered of the drawing area is the picture as it was.
        kept = [p for p, colour in self.run.marks(shown).items()
                if not (covered[0] - s.client[0] - 4 <= p[0] <= covered[0] - s.client[0]
                        + covered[2] + 4 and covered[1] - s.client[1] - 30 <= p[1]
                        <= covered[1] - s.client[1] + covered[3] + 4)]
        marks = self.run.marks(under)
        before = self.run.marks(shown)
        lost = [p for p in kept if marks.get(p) != before[p]]
        s.xdotool("key", "Escape")
        s.poll("the colour dialog closed", lambda: self.colour_dialog() is None)
        if not kept or lost:
            raise rw.Failure(f"under the colour dialog {len(lost)} of the {len(kept)} uncovered "
                             f"curve pixels are gone")
        self.figures.append(f"under the colour dialog the {len(kept)} uncovered of {inked} curve "
                            f"pixels stayed")

    def stuck_save_and_sigterm(self):
        s = self.s
        pipe = os.path.join(s.workdir, "pipe.bmp")
        os.mkfifo(pipe)
        reader = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)  # opened, never read
        try:
            self.windows.save_picture(pipe, "Да")
            box = self.windows.other_window("Сохранение изображения")
            if not stat.S_ISFIFO(os.stat(pipe).st_mode):
                raise rw.Failure("the pipe was replaced by a file")
            # The window repaints what a window laid over it covered, and answers a ping. The
            # place is left of the middle, where the save box (its busy bar moving) is not.
            place = (s.client[0] + 70, s.client[1] + s.client[3] // 2 - 60, 200, 120)
            before = self.shots.hash(*place)
            cover = self.plots.x.cover(*place, self.plots.COVER)
            s.poll("the covering window on the screen", lambda: self.shots.hash(*place) != before)
            self.plots.x.uncover(cover)
            s.poll("the uncovered part painted again while the write is stuck",
                   lambda: self.shots.hash(*place) == before, 2.0)
            took = self.plots.x.ping(s.window, 2.0)
            if took is None:
                raise rw.Failure("the window did not answer a ping while the write was stuck")
            if s.dialog("Сохранение изображения") != box:
                raise rw.Failure("the save box went while the write was stuck")
            data = os.path.join(s.workdir, "Vyunet.dat")
            s.closing = True
            sent = time.monotonic()
            s.app.send_signal(signal.SIGTERM)
            s.poll("the program ended after SIGTERM", lambda: s.app.poll() is not None)
            ended = time.monotonic() - sent
        finally:
            os.close(reader)
        if ended > self.limits["signal"]:
            raise rw.Failure(f"the program took {ended:.2f} s to end after SIGTERM")
        if s.app.returncode != 0:
            raise rw.Failure(f"the program ended with exit status {s.app.returncode}")
        with open(data, "rb") as f:
            rows = [line.decode("cp1251") for line in f.read().split(b"\r\n") if line]
        typed = [row for row in rows if row.startswith('"typed"')]
        if not typed or '"4242"' not in typed[0]:
            raise rw.Failure(f"Vyunet.dat holds no model \"typed\" with 4242 steps: {rows}")
        self.figures.append(f"a save stuck in a pipe: window repainted, ping answered in "
                            f"{took * 1000:.0f} ms; SIGTERM ended the program in {ended:.2f} s "
                            f"with the model typed during a plot (4242 steps) written")


def main():
    parser = rw.window_test_options(__doc__.splitlines()[0])
    parser.add_argument("--measure", action="store_true",
                        help="hold the figures to their targets (on a quiet machine)")
    options = parser.parse_args()
    limits = TARGETS if options.measure else UNDER_LOAD
    status = 0
    for manager in ("openbox", "matchbox"):
        if manager == "openbox" and not rw.shutil.which("openbox"):
            print("openbox is not installed: its run is left out", flush=True)
            continue

        def body(session, data, manager=manager):
            work = WorkRun(session, manager, limits)
            work.all()
            for figure in work.figures:
                session.note(f"{manager}: {figure}")

        session_class = rw.Session

        def with_manager(program, workdir, artifacts, keep_all, manager=manager):
            return session_class(program, workdir, artifacts, keep_all, manager)

        rw.Session = with_manager  # run_in_x makes its session under this name
        try:
            status = max(status, rw.run_in_x(options, f"the window's work under {manager}",
                                             "vyuneta-work-", MODELS, body))
        finally:
            rw.Session = session_class
    return status


if __name__ == "__main__":
    sys.exit(main())
