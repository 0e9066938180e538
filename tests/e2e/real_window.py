#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the real vyuneta program in a real X server and works it as a person would.

Starts Xvfb on a free display, matchbox-window-manager and the program in a fresh folder that
holds a model file, then drives the window with xdotool and reads its pixels from screenshots:
the first picture, a thumb drag, an arrow click and the draw button, picking a model, saving one
through the name prompt, deleting one through the yes/no box, and the close key of the window
manager, after which the model file must hold exactly the expected bytes. Then, twice more on that
file, SIGTERM while a plot holds the event loop (9e999 steps, then a 999-second timed plot): the
program must end within a second, leaving the model file as an editor changed it meanwhile.

Exit status: 0 passed, 1 failed, 77 skipped (no X server tools here). The screenshots of a failed
run, with the program's output and model file, are kept in the folder given by --artifacts.
"""

import argparse
import ctypes
import math
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
SCREEN_W, SCREEN_H = 1024, 768
TOOLS = {
    "Xvfb": "xvfb",
    "matchbox-window-manager": "matchbox-window-manager",
    "xdotool": "xdotool",
    "import": "imagemagick",
    "xwininfo": "x11-utils",
    "xprop": "x11-utils",
    "setxkbmap": "x11-xkb-utils",
}
STEP_TIMEOUT = 10.0  # seconds for one step to show on screen
WHOLE_RUN_TIMEOUT = 100  # seconds; CTest's own limit is above this

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# The window's layout in pixels at 96 dpi, from the client area's top left.
BAR_WIDTH = 17
SLIDER_LEFT = {1: 0, 2: 18, 3: 36}
RIGHT_COLUMN = 96  # the frames start this far left of the client's right edge
FRAME4_TOP = 272
DRAW_BUTTON = (88, 384, 81, 17)  # left from the right edge, top, width, height
ABOUT_BUTTON = (88, 408, 81, 17)
# The frames' tops and heights, and controls inside them: (left, top, width, height) from the
# frame's top left.
FRAME_TOPS = {"Frame2": (0, 89), "Frame1": (88, 73), "Frame3": (160, 113), "Frame4": (272, 105)}
CONTROLS = {
    "Option1": ("Frame2", (8, 16, 73, 17)), "Option2": ("Frame2", (8, 32, 73, 17)),
    "Option3": ("Frame2", (8, 48, 73, 17)), "Text1": ("Frame2", (74, 24, 17, 19)),
    "Label8": ("Frame2", (16, 64, 41, 17)), "Text7": ("Frame2", (64, 64, 17, 19)),
    "Option4": ("Frame1", (8, 16, 17, 17)), "Option5": ("Frame1", (8, 32, 81, 17)),
    "Label3": ("Frame1", (8, 48, 57, 17)), "Picture2": ("Frame1", (72, 48, 17, 17)),
    "Label4": ("Frame3", (8, 16, 25, 17)), "Text4": ("Frame3", (40, 16, 49, 19)),
    "Label5": ("Frame3", (8, 40, 41, 17)), "Text5": ("Frame3", (48, 40, 17, 19)),
    "Label10": ("Frame3", (8, 56, 81, 17)), "Text8": ("Frame3", (8, 72, 81, 19)),
    "Check1": ("Frame3", (8, 96, 17, 13)), "Text2": ("Frame3", (32, 91, 33, 19)),
    "Label1": ("Frame3", (64, 93, 25, 17)),
}
# Labels ending in a colon, with the part of each that no later control covers.
COLON_LABELS = {"Label8": 41, "Label3": 57, "Label4": 25, "Label5": 40, "Label10": 81}
SAVE_CHOOSER = "Сохранить как графический файл"
FRAME3_TOP = 160
TEXT8 = (8, 72, 81, 19)  # in Frame3: the number of cycles
TEXT2 = (32, 91, 33, 19)  # in Frame3: the seconds of a timed plot
CHECK1 = (8, 96, 17, 13)  # in Frame3: the timed plot's box
SIGNAL_EXIT_LIMIT = 1.0  # seconds from SIGTERM during a plot to the program's end

# The model file the program starts with: three models, each with its own spare field.
START_MODELS = [
    ["Простой", "50", "50", "50", "0.5", "1", "1", "1000", "0.005"],
    ["Звезда", "80", "30", "60", "0.5", "1", "1", "400", "7"],
    ["Малый", "20", "10", "5", "0.1", "2", "1", "300", ""],
]
NEW_MODEL_NAME = "Вьюнок"


class Failure(Exception):
    pass


class Stopped(BaseException):
    """A stop request or the run's time limit: not caught by the waiting for a step."""


def end_with_parent():
    """Run in each started process before it begins: it gets SIGTERM should this script itself
    be killed outright, so that no X server is left behind."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def model_file_bytes(rows):
    return b"".join(
        (",".join('"' + field + '"' for field in row) + "\r\n").encode("cp1251") for row in rows
    )


# ---------------------------------------------------------------------------------------------
# Pictures


class Picture:
    """An RGB picture, 8 bits a channel, rows top to bottom."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def from_ppm(data):
        fields, at = [], 0
        while len(fields) < 4:
            while data[at : at + 1].isspace():
                at += 1
            if data[at : at + 1] == b"#":
                at = data.index(b"\n", at)
                continue
            end = at
            while not data[end : end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("the screenshot is not an 8-bit PPM picture")
        width, height = int(fields[1]), int(fields[2])
        return Picture(width, height, data[at + 1 : at + 1 + width * height * 3])

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            start = (y * self.width + left) * 3
            rows.append(self.rgb[start : start + width * 3])
        return Picture(width, height, b"".join(rows))

    def region(self, left, top, right, bottom):
        """The bytes of the rectangle [left, right) x [top, bottom), row by row."""
        return b"".join(
            self.rgb[(y * self.width + left) * 3 : (y * self.width + right) * 3]
            for y in range(top, bottom)
        )

    def not_white(self, left, top, right, bottom):
        """The pixels of the rectangle that are not white, as {(x, y): (r, g, b)}."""
        found = {}
        white_row = b"\xff" * ((right - left) * 3)
        for y in range(top, bottom):
            start = (y * self.width + left) * 3
            row = self.rgb[start : start + (right - left) * 3]
            if row == white_row:
                continue
            for i in range(0, len(row), 3):
                if row[i : i + 3] != b"\xff\xff\xff":
                    found[(left + i // 3, y)] = tuple(row[i : i + 3])
        return found

    def write_png(self, path):
        raw = b"".join(
            b"\x00" + self.rgb[y * self.width * 3 : (y + 1) * self.width * 3]
            for y in range(self.height)
        )

        def chunk(kind, body):
            return (
                len(body).to_bytes(4, "big")
                + kind
                + body
                + zlib.crc32(kind + body).to_bytes(4, "big")
            )

        header = self.width.to_bytes(4, "big") + self.height.to_bytes(4, "big") + b"\x08\x02\0\0\0"
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", header))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------
# The curve, worked out here the way the program does, to say which pixels a plot must cover.


def curve_pixels(a, b, c, step, steps, width, height, inside=False):
    """The pixels of the start point and of every step point of a plot at scale 1 : 1; inside,
    of the circle rolling inside the fixed one."""
    cx, cy = width / 2.0, height / 2.0

    def point(t):
        theta = (b * t) / a
        if inside:
            psi = ((a - b) / a) * t
            dx = math.floor((a - b) * math.cos(theta) + c * math.cos(psi))
            dy = math.floor((a - b) * math.sin(theta) - c * math.sin(psi))
        else:
            phi = ((a + b) / a) * t
            dx = math.floor((a + b) * math.cos(theta) - c * math.cos(phi))
            dy = math.floor((a + b) * math.sin(theta) - c * math.sin(phi))
        return (math.floor(cx + dx), math.floor(cy + dy))

    points, t = [point(0.0)], 0.0
    for _ in range(steps + 1):
        t += step
        points.append(point(t))
    return points


def ink(colour):
    """A pixel of text or of a drawn outline: clearly darker than the light grounds."""
    return sum(colour) / 3 < 160


def pixel(picture, x, y):
    at = (y * picture.width + x) * 3
    return tuple(picture.rgb[at : at + 3])


def ink_columns(picture, left, top, width, height):
    """The columns of the rectangle that hold ink, each with its rows of ink."""
    columns = {}
    for x in range(left, left + width):
        rows = [y for y in range(top, top + height) if ink(pixel(picture, x, y))]
        if rows:
            columns[x] = rows
    return columns


# ---------------------------------------------------------------------------------------------
# The session: X server, window manager, program


class Session:
    def __init__(self, program, workdir, artifacts, keep_all, window_manager="matchbox"):
        self.program = program
        self.window_manager = window_manager
        self.keep_all = keep_all
        self.workdir = workdir
        self.artifacts = artifacts
        self.processes = []  # (name, Popen), in start order
        self.shots = []  # (name, Picture) of the whole screen
        self.display = None
        self.env = None
        self.app = None
        self.closing = False  # set when the program is meant to end
        self.window = None
        self.client = None  # (left, top, width, height) of the client area on the screen
        self.log = []
        self.started = time.monotonic()

    # -- processes --------------------------------------------------------------------------

    def spawn(self, name, args, **kwargs):
        out = open(os.path.join(self.workdir, name + ".log"), "wb")
        process = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT,
                                   preexec_fn=end_with_parent, **kwargs)
        out.close()
        self.processes.append((name, process))
        return process

    def stop_all(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []

    def start_x(self):
        # Xvfb picks a free display number itself and writes it to the pipe once it listens.
        read_end, write_end = os.pipe()
        self.spawn(
            "Xvfb",
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN_W}x{SCREEN_H}x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,),
        )
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + STEP_TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(left, 0))
            if not ready:
                raise Failure("Xvfb did not report its display number in time")
            part = os.read(read_end, 16)
            if not part:
                raise Failure("Xvfb ended before it reported its display number")
            number += part
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("QT_") and k not in ("WAYLAND_DISPLAY", "XAUTHORITY")}
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        self.env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
                        HOME=self.workdir, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # The Russian keyboard layout, as its user would have: the Cyrillic letters of a name
        # are then on keys of their own. Typing them without it makes xdotool swap them onto a
        # spare key for each keystroke, which the program may read only after the swap back,
        # losing the letter.
        self.run(["setxkbmap", "-layout", "ru"])
        self.note(f"X server on display {self.display}, Russian keyboard layout")

    def start_window_manager(self):
        if self.window_manager == "openbox":
            # A full window manager with its stock settings, which draws title bar buttons.
            self.spawn("openbox", ["openbox", "--sm-disable"], env=self.env)
        else:
            self.spawn("matchbox", ["matchbox-window-manager", "-use_titlebar", "yes"],
                       env=self.env)
        self.poll("the window manager announces itself on the root window",
                  lambda: "window id #" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]))

    def start_program(self):
        self.app = self.spawn("vyuneta", [self.program], cwd=self.workdir, env=self.env)

    # -- X helpers -------------------------------------------------------------------------

    def run(self, args, check=True):
        result = subprocess.run(args, env=self.env, capture_output=True, timeout=STEP_TIMEOUT)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def xdotool(self, *args):
        self.run(["xdotool", *[str(a) for a in args]])

    def window_info(self, window):
        """Name, viewable, override-redirect and on-screen rectangle of a window, or None.
        xwininfo gives the true place on the screen; xdotool's getwindowgeometry counts the
        window manager's frame twice."""
        result = subprocess.run(["xwininfo", "-id", str(window)], env=self.env,
                                capture_output=True, timeout=STEP_TIMEOUT)
        if result.returncode != 0:
            return None
        info, name = {}, ""
        for line in result.stdout.decode(errors="replace").splitlines():
            if line.startswith("xwininfo: Window id:") and '"' in line:
                name = line[line.index('"') + 1 : line.rindex('"')]
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        try:
            rect = (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                    int(info["Width"]), int(info["Height"]))
        except (KeyError, ValueError):
            return None
        return {"name": name, "viewable": info.get("Map State") == "IsViewable",
                "override": info.get("Override Redirect State") == "yes", "rect": rect}

    def program_windows(self):
        """The program's viewable windows, {id: info}."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)],
                                env=self.env, capture_output=True, timeout=STEP_TIMEOUT)
        windows = {}
        for line in result.stdout.decode().split():
            info = self.window_info(int(line))
            if info and info["viewable"]:
                windows[int(line)] = info
        return windows

    def dialog(self, title):
        """The id of the program's open dialog window with this title, or None."""
        for window, info in self.program_windows().items():
            if window != self.window and not info["override"] and info["name"] == title:
                return window
        return None

    def popup(self):
        """The rectangle of the open drop-down list of Combo1, or None."""
        column = self.client[0] + self.client[2] - RIGHT_COLUMN
        for window, info in self.program_windows().items():
            left, top, width, height = info["rect"]
            if info["override"] and left >= column - 8 and height > 30:
                return info["rect"]
        return None

    # -- screen ----------------------------------------------------------------------------

    def screen(self, name):
        result = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"],
                                env=self.env, capture_output=True, timeout=STEP_TIMEOUT)
        if result.returncode != 0:
            raise Failure("import could not take a screenshot: "
                          + result.stderr.decode(errors="replace"))
        picture = Picture.from_ppm(result.stdout)
        self.shots.append((name, picture))
        # Only the last few are kept, unless all are asked for: enough to see how a failed step
        # looked.
        if not self.keep_all:
            del self.shots[:-12]
        return picture

    def client_picture(self, name):
        left, top, width, height = self.client
        return self.screen(name).crop(left, top, width, height)

    def click(self, x, y, times=1):
        """Clicks at a point of the client area, then rests the pointer on the empty canvas
        so that no tooltip covers the picture."""
        left, top, width, height = self.client
        self.xdotool("mousemove", left + x, top + y)
        for i in range(times):
            if i:
                time.sleep(0.12)
            self.xdotool("click", 1)
        self.rest_pointer()

    def rest_pointer(self):
        left, top, width, height = self.client
        self.xdotool("mousemove", left + width // 2, top + height - 8)

    # -- waiting ---------------------------------------------------------------------------

    def poll(self, what, condition, timeout=STEP_TIMEOUT):
        """Waits until condition() gives a true value, and returns it; fails naming what did not
        show."""
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            if self.app and not self.closing and self.app.poll() is not None:
                raise Failure(f"the program ended while waiting for: {what}")
            try:
                value = condition()
                if value:
                    return value
            except Failure as error:
                last_error = error
            if time.monotonic() > deadline:
                detail = f" ({last_error})" if last_error else ""
                raise Failure(f"did not see within {timeout:.0f} s: {what}{detail}")
            time.sleep(0.1)

    def poll_steady(self, what, condition, settle=1.0, timeout=STEP_TIMEOUT):
        """As poll(), but returns only a value that condition() still gives settle seconds
        later: on a busy machine the window may still be handling the events sent so far, and a
        picture on the way to the last of them would pass for the end."""
        seen = {"value": None, "since": 0.0}

        def steady():
            value = condition()
            now = time.monotonic()
            if not value or value != seen["value"]:
                seen["value"], seen["since"] = value, now
                return None
            return value if now - seen["since"] >= settle else None

        return self.poll(what, steady, timeout + settle)

    def window_title(self):
        out = self.run(["xprop", "-id", str(self.window), "_NET_WM_NAME"], check=False)
        return out[out.find('"') + 1 : out.rfind('"')] if '"' in out else ""

    def note(self, text):
        text = f"[{time.monotonic() - self.started:5.1f} s] {text}"
        self.log.append(text)
        print(text, flush=True)

    # -- after the run ---------------------------------------------------------------------

    def keep_pictures(self, message):
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts, exist_ok=True)
        for i, (name, picture) in enumerate(self.shots):
            picture.write_png(os.path.join(self.artifacts, f"{i:02d}-{name}.png"))
        for entry in os.listdir(self.workdir):
            path = os.path.join(self.workdir, entry)
            if os.path.isfile(path):
                shutil.copy(path, self.artifacts)
        with open(os.path.join(self.artifacts, "run.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(self.log + [message, ""]))


# ---------------------------------------------------------------------------------------------
# The steps


class Run:
    def __init__(self, session):
        self.s = session

    def drawing_area(self):
        """The part of the client area that no control covers: right of the three scroll bars,
        left of the right-hand column."""
        width, height = self.s.client[2], self.s.client[3]
        return (SLIDER_LEFT[3] + BAR_WIDTH, 0, width - RIGHT_COLUMN - 1, height)

    def marks(self, picture):
        return picture.not_white(*self.drawing_area())

    def shows_curve(self, picture, points):
        """True when every point of the plot is black and nothing is drawn outside the box that
        holds them (the segments between the points stay inside it)."""
        marks = self.marks(picture)
        for p in points:
            if marks.get(p) != BLACK:
                return False
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        for (x, y), colour in marks.items():
            if colour != BLACK or not (min(xs) <= x <= max(xs) and min(ys) <= y <= max(ys)):
                return False
        return True

    def curve(self, a, b, c, step=0.5, steps=200):
        return curve_pixels(a, b, c, step, steps, self.s.client[2], self.s.client[3])

    def slider_point(self, slider, y):
        return SLIDER_LEFT[slider] + BAR_WIDTH // 2, y

    def lower_arrow(self, slider):
        return self.slider_point(slider, self.s.client[3] - 4 - BAR_WIDTH // 2)

    # 1 ---------------------------------------------------------------------------------------
    def window_opens_maximised_with_the_dot(self):
        s = self.s

        def main_window():
            for window, info in s.program_windows().items():
                if not info["override"] and info["name"] == "Вьюнета":
                    return window, info["rect"]
            return None

        s.window, s.client = s.poll("the program's window \"Вьюнета\" mapped on the screen",
                                    main_window)
        # A maximised window fills the screen but for the window manager's title bar and
        # borders; the restored window would be 632 x 429.
        def maximised():
            rect = s.window_info(s.window)["rect"]
            s.client = rect
            return rect[2] >= SCREEN_W - 16 and rect[3] >= SCREEN_H - 48

        s.poll("the window maximised (client area nearly the whole screen)", maximised)
        s.note(f"window {s.window:#x}, client area {s.client[2]}x{s.client[3]} "
               f"at +{s.client[0]}+{s.client[1]}")
        s.rest_pointer()
        dot = self.curve(1, 0, 0)
        assert set(dot) == {(math.floor(s.client[2] / 2 + 1), math.floor(s.client[3] / 2))}
        s.poll("the first picture: one black dot one pixel right of the client area's centre",
               lambda: self.marks(s.client_picture("first-picture")) == {dot[0]: BLACK})

    # 2 ---------------------------------------------------------------------------------------
    def drag_thumb(self, slider, distance, what, condition):
        """Drags the thumb of a scroll bar, which sits at the top at the bar's least value, down
        by distance pixels, and waits for the picture while the button is still held."""
        s = self.s
        x, y = self.slider_point(slider, BAR_WIDTH + 5)
        left, top = s.client[0], s.client[1]
        s.xdotool("mousemove", left + x, top + y, "mousedown", 1)
        try:
            for moved in range(10, distance + 1, 10):
                s.xdotool("mousemove", left + x, top + y + moved)
                time.sleep(0.03)
            return s.poll_steady(what + ", while the thumb is still held",
                                 lambda: condition(s.client_picture(f"drag-slider{slider}")))
        finally:
            s.xdotool("mouseup", 1)
            s.rest_pointer()

    def thumb_drag_redraws(self):
        s = self.s
        width, height = s.client[2], s.client[3]
        cx, cy = math.floor(width / 2), math.floor(height / 2)

        # Slider1 is A: with B = C = 0 the whole curve is one dot A pixels right of the centre.
        def dot_moved_right(picture):
            marks = self.marks(picture)
            if len(marks) != 1:
                return None
            (x, y), colour = next(iter(marks.items()))
            if colour != BLACK or y != cy or x - cx < 10:
                return None
            return x - cx if self.shows_curve(picture, self.curve(x - cx, 0, 0)) else None

        self.a = self.drag_thumb(1, 60, "dragging Slider1 down moves the dot right of the "
                                 "centre (A grows)", dot_moved_right)
        s.note(f"Slider1 dragged: A = {self.a}")
        # After the release the picture stays.
        s.poll(f"the dot A = {self.a} still there after the thumb is released",
               lambda: self.shows_curve(s.client_picture("after-drag1"), self.curve(self.a, 0, 0)))

        # Slider2 is B: with C = 0 the curve lies on a circle of radius A + B about the centre,
        # starting at its rightmost point.
        def circle_drawn(picture):
            marks = self.marks(picture)
            right = max((x for (x, y) in marks if y == cy), default=cx)
            b = right - cx - self.a
            if b < 5 or not self.shows_curve(picture, self.curve(self.a, b, 0)):
                return None
            return b

        self.b = self.drag_thumb(2, 30, f"dragging Slider2 down draws the circle of radius A + B "
                                 f"(A = {self.a}) about the centre", circle_drawn)
        s.note(f"Slider2 dragged: B = {self.b}")

    # 3 ---------------------------------------------------------------------------------------
    def arrow_click_waits_for_the_draw_button(self):
        s = self.s
        height = s.client[3]
        before = s.client_picture("before-arrow-clicks")
        if not self.shows_curve(before, self.curve(self.a, self.b, 0)):
            raise Failure(f"the circle A = {self.a}, B = {self.b} is not on the screen any more")
        track = (SLIDER_LEFT[3], BAR_WIDTH, SLIDER_LEFT[3] + BAR_WIDTH, height - 4 - BAR_WIDTH)
        clicks = 5
        s.click(*self.lower_arrow(3), times=clicks)

        # The thumb of Slider3 moves down: the clicks have been taken. Waits until it rests.
        state = {"last": None}

        def thumb_moved_and_rests():
            now = s.client_picture("after-arrow-clicks")
            moved = now.region(*track) != before.region(*track)
            resting = state["last"] is not None and now.region(*track) == state["last"]
            state["last"] = now.region(*track)
            return now if moved and resting else None

        after = s.poll("the thumb of Slider3 moved by the arrow clicks", thumb_moved_and_rests)
        if after.region(*self.drawing_area()) != before.region(*self.drawing_area()):
            raise Failure("a click on the lower arrow of Slider3 changed the picture; "
                          "only the draw button should show the new value")
        self.c = clicks
        left, top, w, h = DRAW_BUTTON
        s.click(s.client[2] - left + w // 2, top + h // 2)
        s.poll(f"after \"Нарисовать\" the curve A = {self.a}, B = {self.b}, C = {self.c}",
               lambda: self.shows_curve(s.client_picture("after-draw-button"),
                                        self.curve(self.a, self.b, self.c)))
        s.note(f"arrow clicks left the picture alone; \"Нарисовать\" drew C = {self.c}")

    # The form's look -------------------------------------------------------------------------
    def control_rect(self, name):
        frame, (x, y, w, h) = CONTROLS[name]
        return self.s.client[2] - RIGHT_COLUMN + x, FRAME_TOPS[frame][0] + y, w, h

    def form_shows_as_stored(self):
        """Reads each control's own pixels at the start: centred texts, white grounds, every
        caption and box whole."""
        s = self.s
        picture = s.client_picture("form-as-stored")
        problems = []
        for name in ("Text4", "Text8", "Text2"):
            left, top, w, h = self.control_rect(name)
            columns = ink_columns(picture, left + 3, top + 3, w - 6, h - 6)
            middle = (min(columns) + max(columns)) / 2 if columns else None
            if middle is None or abs(middle - (left + (w - 1) / 2)) > 2:
                problems.append(f"the text of {name} is not centred in its box")
        # Right of each indicator lies the control's own ground, white as stored.
        grounds = {"Option1": 16, "Option2": 16, "Option3": 16, "Option5": 16, "Option4": 15,
                   "Check1": 14}
        for name, x in grounds.items():
            left, top, w, h = self.control_rect(name)
            seen = {pixel(picture, left + x, y) for y in range(top, top + h)}
            if seen != {WHITE}:
                problems.append(f"the ground of {name} is {sorted(seen)}, not white")
        for frame, (x, y) in {"Frame2": (4, 40), "Frame1": (4, 60), "Frame3": (4, 60),
                              "Frame4": (48, 52)}.items():
            colour = pixel(picture, s.client[2] - RIGHT_COLUMN + x, FRAME_TOPS[frame][0] + y)
            if colour != WHITE:
                problems.append(f"the ground of {frame} is {colour}, not white")
        left, top, w, h = self.control_rect("Label1")
        if {pixel(picture, left, y) for y in range(top + 1, top + 5)} != {WHITE}:
            problems.append("Label1 \"Сек.\" does not cover Text2's edge with its white ground")
        # A caption ending in a colon shows the colon's two dots, clear of the next control.
        for name, visible in COLON_LABELS.items():
            left, top, w, h = self.control_rect(name)
            columns = ink_columns(picture, left, top, visible, h)
            last = max(columns, default=None)
            rows = columns.get(last, [])
            two_dots = any(b - a > 1 for a, b in zip(rows, rows[1:]))
            if last is None or last >= left + visible - 1 or not two_dots:
                problems.append(f"the colon of {name} is not shown whole before the edge of "
                                f"its place")
        # The check box shows its box whole: top and bottom edge inside its 13 pixels.
        left, top, w, h = self.control_rect("Check1")
        for y in (top, top + h - 1):
            edge = sum(1 for x in range(left, left + w) if sum(pixel(picture, x, y)) / 3 < 215)
            if edge < 9:
                problems.append(f"the box of Check1 is cut: row {y - top} holds no edge")
        if problems:
            raise Failure("; ".join(problems))
        s.note("text boxes centred, grounds white, captions and the check box whole")

    def track_click_and_page_keys_move_by_one(self):
        s = self.s
        height = s.client[3]
        before = s.client_picture("before-track-click")
        # A click in the track of Slider3 below its thumb, then Page Down on the focused bar.
        s.click(*self.slider_point(3, height // 2))
        time.sleep(0.3)
        s.xdotool("key", "Next")
        time.sleep(0.3)
        after = s.client_picture("after-track-click")
        if after.region(*self.drawing_area()) != before.region(*self.drawing_area()):
            raise Failure("a click in the track of Slider3 changed the picture; like an arrow "
                          "click it should leave it for the draw button")
        c = self.c + 2
        left, top, w, h = DRAW_BUTTON
        s.click(s.client[2] - left + w // 2, top + h // 2)
        s.poll(f"after a track click and Page Down on Slider3 and \"Нарисовать\" the curve "
               f"A = {self.a}, B = {self.b}, C = {c} (each moved C by 1)",
               lambda: self.shows_curve(s.client_picture("after-track-draw"),
                                        self.curve(self.a, self.b, c)))
        self.c = c
        s.note(f"a track click and Page Down moved C by 1 each: C = {c}")

    def save_chooser_is_wide(self):
        s = self.s
        s.click(*self.frame4_point(56 + 16, 72 + 12))  # the second floppy: save the picture
        window = self.wait_for_dialog(SAVE_CHOOSER)
        width = s.window_info(window)["rect"][2]
        s.xdotool("key", "Escape")
        s.poll(f"the dialog \"{SAVE_CHOOSER}\" closed", lambda: s.dialog(SAVE_CHOOSER) is None)
        # Name, size, type and a Russian date side by side need this much.
        if width < 700:
            raise Failure(f"the save chooser is {width} pixels wide, too narrow for its columns")
        s.note(f"the save chooser opened {width} pixels wide and closed by Escape")

    def about_box_under_openbox(self):
        """The About box as openbox manages it: no title bar of openbox's, so no buttons; a
        modal utility window of the main window; minimising does not hide it."""
        s = self.s
        left, top, w, h = ABOUT_BUTTON
        s.click(s.client[2] - left + w // 2, top + h // 2)
        title = "О программе"
        window = self.wait_for_dialog(title)

        def prop(name):
            return s.run(["xprop", "-id", str(window), name], check=False).strip()

        problems = []
        extents = prop("_NET_FRAME_EXTENTS")
        if not extents.endswith("= 0, 0, 0, 0"):
            problems.append(f"openbox frames it with a title bar and its buttons ({extents})")
        kind = prop("_NET_WM_WINDOW_TYPE")
        if "= _NET_WM_WINDOW_TYPE_UTILITY" not in kind:
            problems.append(f"it is no tool window ({kind})")
        if f"# {s.window:#x}" not in prop("WM_TRANSIENT_FOR"):
            problems.append("it does not belong to the main window")
        if "_NET_WM_STATE_MODAL" not in prop("_NET_WM_STATE"):
            problems.append("it is not modal")
        s.xdotool("windowminimize", window)
        time.sleep(1.0)
        if s.dialog(title) is None:
            problems.append("minimising hides it")
        s.screen("about-openbox")
        if problems:
            raise Failure("the About box under openbox: " + "; ".join(problems))
        s.poll("the About box has the keyboard focus",
               lambda: s.run(["xdotool", "getwindowfocus"], check=False).strip() == str(window))
        s.xdotool("key", "Return")
        s.poll("the About box closed by Enter", lambda: s.dialog(title) is None)
        s.note("About box: no openbox title bar or buttons, a modal tool window of the main "
               "window, stays when minimised, closed by Enter")

    # 4 ---------------------------------------------------------------------------------------
    def frame4_point(self, x, y):
        return self.s.client[2] - RIGHT_COLUMN + x, FRAME4_TOP + y

    def picking_a_model_draws_it(self, index):
        s = self.s
        name, a, b, c, step, _, _, steps, _ = START_MODELS[index]
        x, y = self.frame4_point(8 + 40, 16 + 10)
        s.click(x, y)
        left, top, width, height = s.poll("the list of models opened under Combo1", s.popup)
        # The list takes no release within the double-click time of its opening.
        time.sleep(0.5)
        # The list's entries share its height evenly.
        entry_height = height / len(START_MODELS)
        s.xdotool("mousemove", left + width // 2, int(top + (index + 0.5) * entry_height),
                  "click", 1)
        s.rest_pointer()
        s.poll("the list of models closed after the pick", lambda: s.popup() is None)
        points = self.curve(int(a), int(b), int(c), float(step), int(steps))
        s.poll(f"the curve of the model \"{name}\" (A = {a}, B = {b}, C = {c}, start point "
               f"{points[0]})",
               lambda: self.shows_curve(s.client_picture("after-model-pick"), points))
        s.note(f"model \"{name}\" picked and drawn")
        return points

    # 5 ---------------------------------------------------------------------------------------
    def wait_for_dialog(self, title):
        s = self.s
        window = s.poll(f"the dialog \"{title}\" opened", lambda: s.dialog(title))

        def has_focus():
            focused = s.run(["xdotool", "getwindowfocus"], check=False).strip()
            return focused.isdigit() and int(focused) == window

        s.poll(f"the dialog \"{title}\" has the keyboard focus", has_focus)
        s.screen("dialog-" + title)
        return window

    def wait_dialog_closed(self, title, picture_before):
        s = self.s
        s.poll(f"the dialog \"{title}\" closed", lambda: s.dialog(title) is None)
        area = self.drawing_area()
        s.poll(f"the picture shown again as it was once \"{title}\" closed",
               lambda: s.client_picture("after-" + title).region(*area)
               == picture_before.region(*area))

    def saving_and_deleting_models(self):
        s = self.s
        # Two clicks on the lower arrow of Slider2 raise B of the picked model by 2 without a
        # redraw; the save takes the controls' values, not the picture's.
        s.click(*self.lower_arrow(2), times=2)
        before = s.client_picture("before-save")

        s.click(*self.frame4_point(8 + 16, 40 + 12))  # the floppy: save as a model
        self.wait_for_dialog("Сохранение")
        s.xdotool("type", "--delay", 80, NEW_MODEL_NAME)
        s.xdotool("key", "Return")
        self.wait_dialog_closed("Сохранение", before)
        s.note(f"saved the model \"{NEW_MODEL_NAME}\" through the name prompt")

        # The cross deletes the picked model; first answered "Нет", then "Да".
        for answer, keys in (("Нет", ["Tab", "space"]), ("Да", ["Return"])):
            s.click(*self.frame4_point(56 + 16, 40 + 12))
            self.wait_for_dialog("Подтвердите")
            for key in keys:
                s.xdotool("key", key)
            self.wait_dialog_closed("Подтвердите", before)
            s.note(f"the delete question answered \"{answer}\"")

    # 6 ---------------------------------------------------------------------------------------
    def close_key_writes_the_models(self, expected):
        s = self.s
        s.closing = True
        s.xdotool("key", "alt+F4")  # matchbox's close key
        s.poll("the program ended after the window manager's close key",
               lambda: s.app.poll() is not None)
        rc = s.app.returncode
        if rc != 0:
            raise Failure(f"the program ended with exit status {rc}")
        with open(os.path.join(s.workdir, "Vyunet.dat"), "rb") as f:
            written = f.read()
        if written != expected:
            def lines(data):
                return "\n".join(f"    {line!r}" for line in data.split(b"\n"))

            raise Failure(f"Vyunet.dat after the close is not the expected file (Windows-1251, "
                          f"CR LF).\n  expected {len(expected)} bytes:\n{lines(expected)}\n"
                          f"  written {len(written)} bytes:\n{lines(written)}")
        s.note(f"closed by Alt+F4; Vyunet.dat holds the expected {len(expected)} bytes")


class SignalRun:
    """SIGTERM while a long plot holds the event loop: a 9e999-step plot, then a 999-second timed
    one, each in a program of its own started on the file step 6 wrote."""

    def __init__(self, session, run):
        self.s = session
        self.run = run

    def frame3_centre(self, box):
        x, y, w, h = box
        return self.s.client[2] - RIGHT_COLUMN + x + w // 2, FRAME3_TOP + y + h // 2

    def type_into(self, box, text):
        s = self.s
        s.click(*self.frame3_centre(box))
        s.xdotool("key", "End")
        for _ in range(12):
            s.xdotool("key", "BackSpace")
        s.xdotool("type", "--delay", 80, text)

    def cpu_seconds(self):
        with open(f"/proc/{self.s.app.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def signal_ends_the_plot(self, expected, timed):
        s = self.s
        s.closing = False
        s.start_program()
        self.run.window_opens_maximised_with_the_dot()
        if timed:
            self.type_into(TEXT2, "999")
            s.click(*self.frame3_centre(CHECK1))
        else:
            self.type_into(TEXT8, "9e999")
        left, top, w, h = DRAW_BUTTON
        s.click(s.client[2] - left + w // 2, top + h // 2)
        # The title says that the plot runs and how it is stopped, whatever else the machine
        # does meanwhile.
        s.poll("the title of a running plot", lambda: s.window_title().endswith("(Esc — стоп)"))
        data = os.path.join(s.workdir, "Vyunet.dat")
        # An editor changes the file meanwhile: this run changed no model, so its end must leave
        # the file as the editor wrote it.
        edited = expected + model_file_bytes([["Правка", "1", "2", "3", "0.5", "1", "1", "9", ""]])
        with open(data, "wb") as f:
            f.write(edited)
        if s.app.poll() is not None:
            raise Failure("the program ended before the signal")
        s.closing = True
        sent = time.monotonic()
        s.app.send_signal(signal.SIGTERM)
        s.poll("the program ended after SIGTERM during the plot", lambda: s.app.poll() is not None)
        took = time.monotonic() - sent
        if took > SIGNAL_EXIT_LIMIT:
            raise Failure(f"the program took {took:.2f} s to end after SIGTERM during the plot")
        if s.app.returncode != 0:
            raise Failure(f"the program ended with exit status {s.app.returncode}")
        with open(data, "rb") as f:
            if f.read() != edited:
                raise Failure("Vyunet.dat after SIGTERM is not the file as the editor left it")
        what = "a 999-second timed plot" if timed else "a 9e999-step plot"
        s.note(f"SIGTERM during {what}: ended in {took:.2f} s, Vyunet.dat left as edited")


# ---------------------------------------------------------------------------------------------
# What the X tools cannot do, through the test's own connection to the X server: a window laid
# over the program's, the cursor the pointer shows, and the messages a window manager sends.


class XConnection:
    CW_OVERRIDE_REDIRECT = 1 << 9
    STRUCTURE_NOTIFY = 1 << 17
    SUBSTRUCTURE_NOTIFY = 1 << 19
    SUBSTRUCTURE_REDIRECT = 1 << 20
    CLIENT_MESSAGE = 33

    class SetWindowAttributes(ctypes.Structure):
        _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                    ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                    ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                    ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                    ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                    ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                    ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                    ("cursor", ctypes.c_ulong)]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]

    class CursorImage(ctypes.Structure):
        _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                    ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                    ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                    ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                    ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xfixes = ctypes.CDLL("libXfixes.so.3")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                              ctypes.POINTER(self.SetWindowAttributes)]
        for name in ("XMapRaised", "XDestroyWindow"):
            getattr(x, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(self.CursorImage)
        self.xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        self.d = x.XOpenDisplay(display.encode())
        if not self.d:
            raise Failure(f"the test could not open display {display} itself")
        self.root = x.XDefaultRootWindow(self.d)

    def close(self):
        self.x.XCloseDisplay(self.d)

    def atom(self, name):
        return self.x.XInternAtom(self.d, name.encode(), 0)

    def cover(self, left, top, width, height, rgb):
        """A window of one colour over the screen's rectangle, not managed by the window
        manager; its id."""
        window = self.x.XCreateSimpleWindow(self.d, self.root, left, top, width, height, 0, 0,
                                            (rgb[0] << 16) | (rgb[1] << 8) | rgb[2])
        attributes = self.SetWindowAttributes(override_redirect=1)
        self.x.XChangeWindowAttributes(self.d, window, self.CW_OVERRIDE_REDIRECT,
                                       ctypes.byref(attributes))
        self.x.XMapRaised(self.d, window)
        self.x.XSync(self.d, 0)
        return window

    def uncover(self, window):
        self.x.XDestroyWindow(self.d, window)
        self.x.XSync(self.d, 0)

    def cursor(self):
        """The cursor the pointer shows now: its name and picture."""
        image = self.xfixes.XFixesGetCursorImage(self.d)
        if not image:
            raise Failure("the X server told no cursor")
        c = image.contents
        picture = bytes(ctypes.string_at(c.pixels, c.width * c.height * ctypes.sizeof(ctypes.c_ulong)))
        shown = ((c.name or b"").decode(errors="replace"), c.width, c.height, picture)
        self.x.XFree(image)
        return shown

    def message(self, target, window, message_type, data, mask):
        event = self.Event()
        m = self.ClientMessage.from_buffer(event)
        m.type = self.CLIENT_MESSAGE
        m.send_event = 1
        m.window = window
        m.message_type = self.atom(message_type)
        m.format = 32
        for i, value in enumerate(data):
            m.data[i] = value
        self.x.XSendEvent(self.d, target, 0, mask, ctypes.byref(event))
        self.x.XSync(self.d, 0)

    def ping(self, window, timeout):
        """Pings the window as a window manager does; the seconds its answer took, or None."""
        ping = self.atom("_NET_WM_PING")
        # The answer goes to the root window, for those watching its structure.
        self.x.XSelectInput(self.d, self.root, self.STRUCTURE_NOTIFY | self.SUBSTRUCTURE_NOTIFY)
        stamp = int(time.monotonic() * 1000) & 0x7FFFFFFF
        sent = time.monotonic()
        self.message(window, window, "WM_PROTOCOLS", [ping, stamp, window], 0)
        try:
            while time.monotonic() - sent < timeout:
                while self.x.XPending(self.d):
                    event = self.Event()
                    self.x.XNextEvent(self.d, ctypes.byref(event))
                    if event.type != self.CLIENT_MESSAGE:
                        continue
                    m = self.ClientMessage.from_buffer(event)
                    if m.data[0] == ping and m.data[1] == stamp:
                        return time.monotonic() - sent
                time.sleep(0.005)
            return None
        finally:
            self.x.XSelectInput(self.d, self.root, 0)
            self.x.XSync(self.d, 1)

    def ask_to_close(self, window):
        """The close request a title-bar button makes: _NET_CLOSE_WINDOW to the window
        manager, which sends the window WM_DELETE_WINDOW."""
        self.message(self.root, window, "_NET_CLOSE_WINDOW", [0, 2],
                     self.SUBSTRUCTURE_REDIRECT | self.SUBSTRUCTURE_NOTIFY)

    def unmaximise(self, window):
        self.message(self.root, window, "_NET_WM_STATE",
                     [0, self.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                      self.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1],
                     self.SUBSTRUCTURE_REDIRECT | self.SUBSTRUCTURE_NOTIFY)


class PlotRun:
    """The window during a long plot: it shows that it runs (busy cursor, progress in the title),
    answers the window manager's ping, repaints what was covered, ignores the user's input, stops
    at Escape with its picture kept, and ends the plot and closes, writing the models, at a close
    request."""

    ESCAPE_LIMIT = 0.2  # seconds from Escape to the plot's end
    CLOSE_LIMIT = 1.0  # seconds from a close request during a plot to the program's end
    COVER = (255, 0, 255)

    def __init__(self, session, run, signals):
        self.s = session
        self.run = run
        self.signals = signals
        self.x = None

    def connect(self):
        self.x = XConnection(self.s.display)

    def disconnect(self):
        # While the X server still runs: Xlib ends the whole process on a lost connection.
        if self.x:
            self.x.close()
            self.x = None

    def title(self):
        return self.s.window_title()

    def click_control(self, rect, top):
        left, y, w, h = rect
        self.s.click(self.s.client[2] - left + w // 2, top + y + h // 2)

    def draw_button(self):
        left, top, w, h = DRAW_BUTTON
        self.s.click(self.s.client[2] - left + w // 2, top + h // 2)

    def start(self):
        s = self.s
        s.closing = False
        s.start_program()
        self.run.window_opens_maximised_with_the_dot()
        self.connect()

    def wait_title(self, what, condition, timeout=STEP_TIMEOUT):
        return self.s.poll(f"the title {what}", lambda: condition(self.title()), timeout)

    def escape_stops_an_endless_plot(self):
        self.start()
        try:
            return self.escape_stops(self.s)
        finally:
            self.disconnect()

    def escape_stops(self, s):
        points = self.run.picking_a_model_draws_it(0)  # A = B = C = 50, 1000 steps
        self.signals.type_into(TEXT8, "9e999")
        s.rest_pointer()
        time.sleep(0.3)
        normal = self.x.cursor()
        clicked = time.monotonic()
        self.draw_button()
        time.sleep(0.2)
        if self.x.cursor() != normal:
            raise Failure("the cursor changed within 0.2 s of the plot's start, before 0.5 s")
        s.poll("the busy cursor over the window while the plot runs",
               lambda: self.x.cursor() != normal, 3.0)
        busy_after = time.monotonic() - clicked
        busy = self.x.cursor()
        endless = "Вьюнета — рисует… (Esc — стоп)"
        self.wait_title(f"\"{endless}\" of an endless plot", lambda t: t == endless, 3.0)
        s.screen("endless-plot-running")
        took = self.x.ping(s.window, 2.0)
        if took is None:
            raise Failure("the window did not answer the window manager's ping during the plot")
        # A window laid over the picture and taken away again: the window repaints the place.
        area_left, area_top, area_right, area_bottom = self.run.drawing_area()
        cx, cy = s.client[0] + s.client[2] // 2, s.client[1] + s.client[3] // 2
        cover = self.x.cover(cx - 120, cy - 80, 240, 160, self.COVER)
        s.poll("the covering window on the screen",
               lambda: pixel(s.screen("covered"), cx, cy) == self.COVER)
        self.x.uncover(cover)

        def repainted():
            area = s.client_picture("uncovered").crop(s.client[2] // 2 - 120,
                                                      s.client[3] // 2 - 80, 240, 160)
            colours = {area.rgb[i : i + 3] for i in range(0, len(area.rgb), 3)}
            return bytes(self.COVER) not in colours and bytes(BLACK) in colours

        s.poll("the uncovered part of the picture painted again during the plot", repainted, 2.0)
        # The controls answer while the plot runs: the cross asks its question at once, and
        # the plot draws on under it; Escape in the question answers it "Нет".
        s.click(*self.run.frame4_point(56 + 16, 40 + 12))
        self.run.wait_for_dialog("Подтвердите")
        s.xdotool("key", "Escape")
        s.poll("the delete question closed", lambda: s.dialog("Подтвердите") is None)
        if self.title() != endless:
            raise Failure(f"the title is \"{self.title()}\" before Escape: the plot seems to "
                          f"have ended")
        sent = time.monotonic()
        s.xdotool("key", "Escape")
        while self.title() != "Вьюнета":
            if time.monotonic() - sent > 2.0:
                raise Failure(f"the title is still \"{self.title()}\" 2 s after Escape")
        stopped = time.monotonic() - sent
        time.sleep(0.3)
        cpu = self.signals.cpu_seconds()
        time.sleep(0.5)
        if self.signals.cpu_seconds() - cpu > 0.1:
            raise Failure("the program still computes after Escape")
        if stopped > self.ESCAPE_LIMIT:
            raise Failure(f"the plot took {stopped:.3f} s to stop after Escape")
        after = s.client_picture("after-escape")
        if BLACK not in self.run.marks(after).values():
            raise Failure("the picture drawn before Escape is gone")
        if self.x.cursor() != normal:
            raise Failure("the busy cursor stays after the plot stopped")
        # Ready again: the model's 1000 steps drawn anew.
        self.signals.type_into(TEXT8, "1000")
        self.draw_button()
        s.poll("the model drawn again after the stopped plot",
               lambda: self.run.shows_curve(s.client_picture("drawn-after-escape"), points))
        s.note(f"endless plot: busy cursor after {busy_after:.2f} s ({busy[0] or 'unnamed'}), "
               f"title \"{endless}\", ping answered in {took * 1000:.0f} ms, uncovered part "
               f"repainted, the cross answered; Escape stopped it in {stopped * 1000:.0f} ms, "
               f"picture kept")
        s.closing = True
        s.xdotool("key", "alt+F4")
        s.poll("the program ended after Alt+F4", lambda: s.app.poll() is not None)
        return stopped

    def close_ends_the_plot(self, expected, how, name, fresh=True):
        """A model saved, then a 999-second timed plot (Alt+F4) or an endless one (the close
        request of a title-bar button), and the close: the plot ends, and the window closes as
        its close button does, writing the models."""
        if fresh:
            self.start()
        else:
            self.connect()
        try:
            self.close_during_plot(self.s, expected, how, name)
        finally:
            self.disconnect()

    def close_during_plot(self, s, expected, how, name):
        s.click(*self.run.frame4_point(8 + 16, 40 + 12))  # save the current values as a model
        self.run.wait_for_dialog("Сохранение")
        s.xdotool("type", "--delay", 80, name)
        s.xdotool("key", "Return")
        s.poll("the name prompt closed", lambda: s.dialog("Сохранение") is None)
        if how == "alt+F4":
            self.signals.type_into(TEXT2, "999")
            s.click(*self.signals.frame3_centre(CHECK1))
            self.draw_button()
            timed = "Вьюнета — осталось 99"
            seen = self.wait_title(f"\"{timed}… с\" of a 999-second timed plot",
                                   lambda t: t if t.startswith(timed)
                                   and t.endswith(" с (Esc — стоп)") else None, 3.0)
        else:
            self.signals.type_into(TEXT8, "9e999")
            self.draw_button()
            seen = self.wait_title("of an endless plot", lambda t: t if "Esc" in t else None, 3.0)
        s.screen("plot-before-close")
        data = os.path.join(s.workdir, "Vyunet.dat")
        s.closing = True
        sent = time.monotonic()
        if how == "alt+F4":
            s.xdotool("key", "alt+F4")
        else:
            self.x.ask_to_close(s.window)
        s.poll(f"the program ended after {how} during the plot", lambda: s.app.poll() is not None)
        took = time.monotonic() - sent
        if took > self.CLOSE_LIMIT:
            raise Failure(f"the program took {took:.2f} s to end after {how} during the plot")
        if s.app.returncode != 0:
            raise Failure(f"the program ended with exit status {s.app.returncode}")
        with open(data, "rb") as f:
            if f.read() != expected:
                raise Failure(f"Vyunet.dat after {how} during the plot does not hold the new model")
        s.note(f"{how} during the plot (title \"{seen}\"): ended in {took:.2f} s, the model "
               f"saved")


class WindowRun:
    """The window for every user: its class for the window manager, the colour swatches and
    scroll bars by keyboard with the focus shown, the colour labels readable on a dark
    background, a picture saved with the chosen type's extension and a question before a file
    is replaced, and a least size that keeps the right-hand column whole."""

    HIGHLIGHT_MIN = 10  # pixels of the focus ring that a focused scroll bar shows at least

    def __init__(self, session, run, plots):
        self.s = session
        self.run = run
        self.plots = plots

    def frame_point(self, frame, x, y):
        return self.s.client[2] - RIGHT_COLUMN + x, FRAME_TOPS[frame][0] + y

    def close_program(self):
        s = self.s
        s.closing = True
        s.xdotool("key", "alt+F4")
        s.poll("the program ended after Alt+F4", lambda: s.app.poll() is not None)

    def other_window(self, title):
        return self.s.poll(f"the window \"{title}\" opened", lambda: self.s.dialog(title))

    def identity_keyboard_labels_and_saving(self):
        s = self.s
        self.plots.start()
        try:
            self.window_class()
            self.swatch_by_keyboard()
            self.scroll_bar_shows_focus()
            self.labels_on_navy()
            self.saving_pictures()
        finally:
            self.plots.disconnect()
        self.close_program()

    def window_class(self):
        s = self.s
        out = s.run(["xprop", "-id", str(s.window), "WM_CLASS"]).strip()
        if out != 'WM_CLASS(STRING) = "vyuneta", "Vyuneta"':
            raise Failure(f"the window's class is {out}, not \"vyuneta\", \"Vyuneta\"")
        s.note(f"window class: {out}")

    def swatch_rect(self):
        left, top = self.frame_point("Frame1", 24, 16)
        return left, top, 65, 17

    def swatch_by_keyboard(self):
        s = self.s
        left, top, w, h = self.swatch_rect()

        def ring_shown():
            inside = s.client_picture("swatch-focus").crop(left + 2, top + 2, w - 4, h - 4)
            return bytes(WHITE) in {inside.rgb[i : i + 3] for i in range(0, len(inside.rgb), 3)}

        if ring_shown():
            raise Failure("the curve swatch shows a focus ring before it has the focus")
        s.click(s.client[2] // 2, s.client[3] // 2)  # the keyboard to the window, on the canvas
        for tabs in range(1, 16):
            s.xdotool("key", "Tab")
            time.sleep(0.15)
            if ring_shown():
                break
        else:
            raise Failure("no Tab gave the curve swatch a focus ring that can be seen")
        s.xdotool("key", "space")
        chooser = "Выбор цвета"
        self.other_window(chooser)
        s.xdotool("key", "Escape")
        s.poll(f"the dialog \"{chooser}\" closed by Escape", lambda: s.dialog(chooser) is None)
        s.xdotool("key", "Return")
        self.other_window(chooser)
        s.xdotool("key", "Escape")
        s.poll(f"the dialog \"{chooser}\" closed by Escape", lambda: s.dialog(chooser) is None)
        s.note(f"{tabs} Tab presses showed the focus ring on the curve swatch; Space and Enter "
               f"opened the colour chooser")

    def scroll_bar_shows_focus(self):
        s = self.s
        column = (SLIDER_LEFT[1], BAR_WIDTH, SLIDER_LEFT[1] + BAR_WIDTH, 200)

        def highlighted(picture):
            rgb = picture.region(*column)
            return sum(1 for i in range(0, len(rgb), 3)
                       if rgb[i + 2] > rgb[i] + 60 and rgb[i + 2] > 150)

        before = highlighted(s.client_picture("slider-unfocused"))
        # A click in the track below the thumb gives the bar the focus (and moves it by 1).
        s.click(*self.run.slider_point(1, s.client[3] // 2))
        after = s.poll("the focused Slider1 shows a ring round its thumb",
                       lambda: highlighted(s.client_picture("slider-focused")) >= before
                       + self.HIGHLIGHT_MIN)
        s.note("a click in the track of Slider1 gave it the focus, shown round its thumb")

    def labels_on_navy(self):
        s = self.s
        s.click(*self.frame_point("Frame1", 72 + 8, 48 + 8))  # the background swatch
        chooser = "Выбор цвета"
        window = self.other_window(chooser)
        time.sleep(0.3)
        left, top, _, _ = s.window_info(window)["rect"]
        s.xdotool("mousemove", left + 406, top + 346, "click", "--repeat", "3", 1)
        s.xdotool("key", "ctrl+a")
        s.xdotool("type", "--delay", 40, "#000080")
        s.xdotool("key", "Return")
        s.poll(f"the dialog \"{chooser}\" closed", lambda: s.dialog(chooser) is None)
        navy = (0, 0, 128)
        s.poll("the navy background drawn",
               lambda: pixel(s.client_picture("navy"), s.client[2] // 2, 50) == navy)
        s.click(*self.run.control_rect("Option5")[:2])  # "Вариации": shows the colour bars
        names = ["Красный", "Зелёный", "Синий"]

        def light_letters():
            picture = s.client_picture("labels-on-navy")
            counts = []
            for i, left_twips in enumerate((840, 3240, 5640)):
                area = picture.crop(left_twips // 15, 18, 2415 // 15, 14)
                light = sum(1 for j in range(0, len(area.rgb), 3)
                            if sum(area.rgb[j : j + 3]) > 450)
                counts.append(light)
            return counts if min(counts) >= 20 else None

        counts = s.poll("each colour label readable on navy (light pixels round its letters)",
                        light_letters)
        s.note("on navy the labels show " + ", ".join(
            f"{n} {c} light pixels" for n, c in zip(names, counts)))

    def save_picture(self, typed, answer=None):
        s = self.s
        s.click(*self.run.frame4_point(56 + 16, 72 + 12))  # the second floppy: save the picture
        self.run.wait_for_dialog(SAVE_CHOOSER)
        s.xdotool("type", "--delay", 20, typed)
        s.xdotool("key", "Return")
        if answer is None:
            s.poll(f"the dialog \"{SAVE_CHOOSER}\" closed",
                   lambda: s.dialog(SAVE_CHOOSER) is None)
            return
        question = self.other_window("Подтвердите")
        s.poll("the question has the keyboard focus",
               lambda: s.run(["xdotool", "getwindowfocus"], check=False).strip()
               == str(question))
        s.screen("replace-question")
        # "Нет" is the default button; Shift+Tab moves to "Да".
        s.xdotool("key", *(["shift+Tab", "space"] if answer == "Да" else ["Return"]))
        s.poll("the question closed", lambda: s.dialog("Подтвердите") is None)
        if answer == "Нет":
            # Back to the chooser, the name kept, to type another; Escape leaves it.
            self.run.wait_for_dialog(SAVE_CHOOSER)
            s.xdotool("key", "Escape")
            s.poll(f"the dialog \"{SAVE_CHOOSER}\" closed after \"Нет\"",
                   lambda: s.dialog(SAVE_CHOOSER) is None)

    def saving_pictures(self):
        s = self.s
        typed = os.path.join(s.workdir, "curve")
        saved = typed + ".jpg"
        self.save_picture(typed)
        s.poll("the picture written as curve.jpg", lambda: os.path.exists(saved))
        if os.path.exists(typed):
            raise Failure("a file named exactly as typed, without the extension, was written")
        with open(saved, "rb") as f:
            first = f.read()
        if not first.startswith(b"\xff\xd8\xff"):
            raise Failure("curve.jpg is not a JPEG picture")
        # The picture changes, then the same name again: "Нет" keeps the file, "Да" replaces it.
        s.click(*self.frame_point("Frame2", 8 + 30, 48 + 8))  # "Кружками"
        left, top, w, h = DRAW_BUTTON
        s.click(s.client[2] - left + w // 2, top + h // 2)
        time.sleep(0.5)
        self.save_picture(typed, "Нет")
        with open(saved, "rb") as f:
            if f.read() != first:
                raise Failure("answered \"Нет\", the existing picture was replaced all the same")
        self.save_picture(typed, "Да")
        def replaced():
            with open(saved, "rb") as f:
                return f.read() != first
        s.poll("the picture replaced after \"Да\"", replaced)
        s.note("\"curve\" with the JPEG entry saved as curve.jpg (a JPEG); saving it again asked "
               "\"Подтвердите\": \"Нет\" kept the file and went back to the chooser, \"Да\" "
               "replaced it")

    def least_size_keeps_the_column(self):
        s = self.s
        self.plots.start()
        try:
            hints = s.run(["xprop", "-id", str(s.window), "WM_NORMAL_HINTS"])
            self.plots.x.unmaximise(s.window)
            s.poll("the window no longer maximised",
                   lambda: s.window_info(s.window)["rect"][3] < SCREEN_H - 48)
            s.xdotool("windowsize", s.window, 300, 200)
            time.sleep(1.0)
            rect = s.window_info(s.window)["rect"]
            s.client = rect
            s.screen("asked-for-300x200")
        finally:
            self.plots.disconnect()
        bottom = ABOUT_BUTTON[1] + ABOUT_BUTTON[3]
        if rect[3] < bottom or rect[2] < SLIDER_LEFT[3] + BAR_WIDTH + RIGHT_COLUMN:
            raise Failure(f"asked for 300 x 200 the window became {rect[2]} x {rect[3]}: the "
                          f"right-hand column, down to {bottom}, is cut")
        minimum = [line.strip() for line in hints.splitlines() if "minimum size" in line]
        s.note(f"asked for 300 x 200 the window is {rect[2]} x {rect[3]} "
               f"({minimum[0] if minimum else 'no minimum size hint'})")
        self.close_program()


def models_with(*names):
    """The file as steps 7a and 7b leave it, with models of the default values saved after it."""
    edited = [["Правка", "1", "2", "3", "0.5", "1", "1", "9", ""]]
    default = ["1", "0", "0", "0.5", "1", "1", "200", ""]
    return expected_models() + model_file_bytes(edited + [[name, *default] for name in names])


def expected_models():
    # Picked model 1 (Звезда), B raised by 2 and saved as a new row 3, whose spare is empty;
    # then model 1 deleted: names and values move up a row, every spare stays in its row.
    star = START_MODELS[1]
    saved = [NEW_MODEL_NAME, star[1], str(int(star[2]) + 2), star[3], *star[4:8]]
    rows = [
        START_MODELS[0],
        START_MODELS[2][:8] + [START_MODELS[1][8]],
        saved + [START_MODELS[2][8]],
    ]
    return model_file_bytes(rows)


def run_in_x(options, what, workdir_prefix, models, body, window_manager="matchbox"):
    """Runs body(session, data) against a fresh X server and window manager, with "Vyunet.dat"
    holding the rows models in the session's folder (data is its path), and returns the exit
    status: 0 passed, 1 failed (screenshots and logs kept in options.artifacts), SKIP where the
    X server tools are missing (window_manager's too). A signal or the run's time limit ends it through the clean-up."""
    missing = sorted({package for tool, package in TOOLS.items() if not shutil.which(tool)})
    if missing:
        print(f"SKIPPED: {what} needs an X server and its tools; not installed: "
              f"{' '.join(missing)}", flush=True)
        return SKIP
    if not os.access(options.program, os.X_OK):
        print(f"FAILED: no program at {options.program}", flush=True)
        return 1

    def stop(signum, frame):
        if signum == signal.SIGALRM:
            raise Stopped(f"the whole run took longer than {WHOLE_RUN_TIMEOUT} s")
        raise Stopped(f"stopped by signal {signal.Signals(signum).name}")

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGALRM):
        signal.signal(signum, stop)
    signal.alarm(WHOLE_RUN_TIMEOUT)

    keep_all = options.keep_screenshots
    shutil.rmtree(options.artifacts, ignore_errors=True)
    workdir = tempfile.mkdtemp(prefix=workdir_prefix)
    session = Session(os.path.abspath(options.program), workdir, options.artifacts, keep_all,
                      window_manager)
    data = os.path.join(workdir, "Vyunet.dat")
    started = time.monotonic()
    failure = None
    try:
        with open(data, "wb") as f:
            f.write(model_file_bytes(models))
        session.start_x()
        session.start_window_manager()
        body(session, data)
    except (Failure, Stopped) as error:
        failure = str(error)
    except Exception as error:  # a fault of the test itself still leaves its pictures
        failure = f"{type(error).__name__}: {error}"
    finally:
        signal.alarm(0)
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, signal.SIG_IGN)  # the clean-up runs to its end
        session.stop_all()
    elapsed = time.monotonic() - started
    if failure or keep_all:
        session.keep_pictures("FAILED: " + failure if failure else f"passed in {elapsed:.1f} s")
    shutil.rmtree(workdir, ignore_errors=True)
    if failure:
        print(f"FAILED: {failure}", flush=True)
        print(f"screenshots and logs kept in {options.artifacts}", flush=True)
        return 1
    print(f"passed in {elapsed:.1f} s", flush=True)
    return 0


def all_steps(session, data):
    session.start_program()
    run = Run(session)
    signals = SignalRun(session, run)
    plots = PlotRun(session, run, signals)
    window = WindowRun(session, run, plots)
    steps = [
        ("1 window opens maximised, dot right of the centre",
         run.window_opens_maximised_with_the_dot),
        ("1a the controls look as stored", run.form_shows_as_stored),
        ("2 thumb drag redraws", run.thumb_drag_redraws),
        ("3 arrow click waits for \"Нарисовать\"", run.arrow_click_waits_for_the_draw_button),
        ("3a track click and Page Down move by 1", run.track_click_and_page_keys_move_by_one),
        ("4 picking a model draws it", lambda: run.picking_a_model_draws_it(1)),
        ("5 save and delete through the dialogs", run.saving_and_deleting_models),
        ("5a the save chooser", run.save_chooser_is_wide),
        ("6 close key writes the file", lambda: run.close_key_writes_the_models(
            expected_models())),
        # Latin letters for "9e999" on keys of their own.
        ("7 keyboard back to the US layout",
         lambda: session.run(["setxkbmap", "-layout", "us"])),
        ("7a SIGTERM during a 9e999-step plot", lambda: signals.signal_ends_the_plot(
            expected_models(), timed=False)),
        ("7b SIGTERM during a 999-second timed plot", lambda: signals.signal_ends_the_plot(
            expected_models(), timed=True)),
        ("9 Escape stops an endless plot", plots.escape_stops_an_endless_plot),
        ("9a Alt+F4 during a timed plot", lambda: plots.close_ends_the_plot(
            models_with("Plot"), "alt+F4", "Plot")),
        ("10 window class, keyboard, labels on navy, saving pictures",
         window.identity_keyboard_labels_and_saving),
    ]
    for title, step in steps:
        session.note(f"-- step {title}")
        step()
    session.stop_all()
    # The About box again under a full window manager, which draws buttons on title bars.
    if shutil.which("openbox"):
        session.note("-- step 8 the About box under openbox")
        session.window_manager = "openbox"
        session.closing = False
        session.app = None
        session.start_x()
        session.start_window_manager()
        session.start_program()
        run.window_opens_maximised_with_the_dot()
        run.about_box_under_openbox()
        session.run(["setxkbmap", "-layout", "us"])
        session.note("-- step 8a openbox: the close request during an endless plot")
        plots.close_ends_the_plot(models_with("Plot", "Plot2"), "the close request",
                                  "Plot2", fresh=False)
        session.note("-- step 8b openbox: the least size keeps the right-hand column")
        window.least_size_keeps_the_column()
    else:
        session.note("-- step 8 skipped: openbox is not installed")


def window_test_options(description):
    """The command line every real-window test takes: the program, the folder for what a failed
    run leaves, and whether to keep the screenshots of a passing one."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--program", required=True, help="the vyuneta program to run")
    parser.add_argument("--artifacts", required=True,
                        help="folder for the screenshots and logs of a failed run")
    parser.add_argument("--keep-screenshots", action="store_true",
                        help="keep every screenshot in the artifacts folder, also when passing")
    return parser


def main():
    parser = window_test_options(__doc__.splitlines()[0])
    return run_in_x(parser.parse_args(), "the real-window test", "vyuneta-window-", START_MODELS,
                    all_steps)

if __name__ == "__main__":
    sys.exit(main())
