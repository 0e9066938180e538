#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the real vyuneta window under openbox and works its canvas menu from the keyboard.

A model is picked; the Menu key opens the canvas menu and «Круг катится внутри» draws the same
radii rolling inside (the title says so); that curve is saved as a model through the name prompt;
Shift+F10 unticks the switch, and picking the new model ticks it again and draws the inside curve;
«Рисовать поверх», then another model, draws that one over it. The save chooser, moved off the
middle of the picture, uncovers the picture as it was; the picture saved as PNG has the pixels of
the renderer's sheet of the two curves, and after the close request the model file holds the new
model with its B negative.

Uses the X server, window manager and helpers of real_window.py. Exit status: 0 passed, 1
failed, 77 skipped (no X server tools or openbox here).
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window as rw  # noqa: E402

INSIDE_MODEL = "Внутри"


class MenuRun:
    def __init__(self, session, render):
        self.s, self.run, self.render = session, rw.Run(session), render

    def title(self):
        return self.s.run(["xdotool", "getwindowname", str(self.s.window)]).strip()

    def menu(self):
        """The rectangle of the open canvas menu: a pop-up of the program over the picture."""
        s = self.s
        column = s.client[0] + s.client[2] - rw.RIGHT_COLUMN
        for window, info in s.program_windows().items():
            left, top, width, height = info["rect"]
            if info["override"] and left < column and 20 < height < 200:
                return info["rect"]
        return None

    def switch(self, keys, item, title):
        """Opens the canvas menu by the keys, picks its item-th entry, waits for the title."""
        s = self.s
        s.xdotool("key", keys)
        s.poll(f"the canvas menu opened by {keys}", self.menu)
        s.screen(f"menu-by-{keys}")
        s.xdotool("key", *(["Down"] * item), "Return")
        s.poll("the canvas menu closed", lambda: self.menu() is None)
        s.poll(f"the title \"{title}\"", lambda: self.title() == title)
        s.note(f"{keys}, entry {item}: the title is \"{title}\"")

    def pick(self, index, count):
        """Picks entry index of the count models in Combo1, as real_window.py does."""
        s = self.s
        s.click(*self.run.frame4_point(8 + 40, 16 + 10))
        left, top, width, height = s.poll("the list of models opened under Combo1", s.popup)
        rw.time.sleep(0.5)
        s.xdotool("mousemove", left + width // 2, int(top + (index + 0.5) * height / count),
                  "click", 1)
        s.rest_pointer()
        s.poll("the list of models closed after the pick", lambda: s.popup() is None)

    def shows(self, what, points, only=True):
        s = self.s
        if only:
            check = lambda: self.run.shows_curve(s.client_picture(what), points)  # noqa: E731
        else:
            def check():
                marks = self.run.marks(s.client_picture(what))
                return all(marks.get(p) == rw.BLACK for p in points)
        s.poll(what, check)
        s.note(what)

    def picture_beside(self, chooser, before):
        """The modal chooser, opened over the middle of the picture, moved down and right: the
        picture it uncovers is the picture as it was."""
        s = self.s
        s.xdotool("windowmove", chooser, s.client[0] + s.client[2] // 2,
                  s.client[1] + s.client[3] // 2)
        left, top, _, _ = self.run.drawing_area()
        right = s.client[2] // 2 - 16  # clear of the chooser's frame
        bottom = s.client[3] // 2 - 32
        if not before.not_white(left, top, right, bottom):
            raise rw.Failure("the sheet has no ink where the moved chooser uncovers it")
        s.poll("the picture shown beside the moved chooser",
               lambda: s.client_picture("beside-the-chooser").region(left, top, right, bottom)
               == before.region(left, top, right, bottom))
        s.note("the picture stays beside the modal chooser")

    def steps(self, data):
        s, run = self.s, self.run
        w, h = s.client[2], s.client[3]
        name, a, b, c, step, _, _, steps, _ = rw.START_MODELS[1]
        a, b, c, step, steps = int(a), int(b), int(c), float(step), int(steps)
        self.pick(1, 3)
        self.shows(f"the model \"{name}\" drawn", run.curve(a, b, c, step, steps))
        inside = rw.curve_pixels(a, b, c, step, steps, w, h, inside=True)
        self.switch("Menu", 1, "Вьюнета — круг катится внутри")
        self.shows("the inside curve of the same radii drawn", inside)

        s.click(*run.frame4_point(8 + 16, 40 + 12))  # the floppy: save as a model
        run.wait_for_dialog("Сохранение")
        s.xdotool("type", "--delay", 80, INSIDE_MODEL)
        s.xdotool("key", "Return")
        s.poll("the name prompt closed", lambda: s.dialog("Сохранение") is None)
        s.note(f"saved the model \"{INSIDE_MODEL}\"")

        self.switch("shift+F10", 1, "Вьюнета")
        self.shows("the outside curve again", run.curve(a, b, c, step, steps))
        self.pick(3, 4)
        s.poll("the model's switch ticked again",
               lambda: self.title() == "Вьюнета — круг катится внутри")
        self.shows(f"the model \"{INSIDE_MODEL}\" drawn as the inside curve", inside)

        self.switch("Menu", 2, "Вьюнета — круг катится внутри, рисовать поверх")
        other = rw.START_MODELS[0]
        self.pick(0, 4)
        over = run.curve(int(other[1]), int(other[2]), int(other[3]), float(other[4]),
                         int(other[7]))
        self.shows("the next model drawn over the inside curve", over + inside, only=False)

        saved = os.path.join(s.workdir, "sheet.png")
        before = s.client_picture("before-the-chooser")
        s.click(*run.frame4_point(56 + 16, 72 + 12))  # the second floppy: save the picture
        self.picture_beside(run.wait_for_dialog(rw.SAVE_CHOOSER), before)
        # The chooser opens in the program's folder; a typed path would meet its completer.
        # Latin letters on the Latin layout: on the Russian one xdotool swaps each onto a spare
        # key, and a letter may be lost.
        s.run(["setxkbmap", "-layout", "us"])
        s.xdotool("type", "--delay", 80, os.path.basename(saved))
        s.xdotool("key", "Return")
        s.poll("the picture written as sheet.png", lambda: os.path.exists(saved))
        s.poll(f"the dialog \"{rw.SAVE_CHOOSER}\" closed",
               lambda: s.dialog(rw.SAVE_CHOOSER) is None)
        rendered = os.path.join(s.workdir, "rendered.png")
        subprocess.run([self.render, "--size", f"{w}x{h}", "--radii", f"{a},{b},{c}",
                        "--step", str(step), "--steps", str(steps), "--inside", "--then",
                        "--radii", ",".join(other[1:4]), "--step", other[4], "--steps",
                        other[7], "-o", rendered], check=True, timeout=60)

        def pixels(path):
            return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                                  capture_output=True, timeout=60).stdout

        if pixels(saved) != pixels(rendered):
            raise rw.Failure("the window's sheet.png is not the renderer's sheet of the two "
                             "curves")
        s.note("the window's PNG of the two curves has the pixels of the renderer's sheet")

        s.closing = True
        x = rw.XConnection(s.display)
        try:
            x.ask_to_close(s.window)  # as the title bar's close button asks
        finally:
            x.close()
        s.poll("the program ended after the close request", lambda: s.app.poll() is not None)
        with open(data, "rb") as f:
            lines = f.read().split(b"\r\n")
        line = f'"{INSIDE_MODEL}","{a}","-{b}","{c}","{rw.START_MODELS[1][4]}"'
        if not any(l.startswith(line.encode("cp1251")) for l in lines):
            raise rw.Failure(f"the model file holds no line beginning {line}: {lines}")
        s.note(f"the model file holds {line}…")


def main():
    parser = rw.window_test_options(__doc__.splitlines()[0])
    parser.add_argument("--render", required=True, help="the vyuneta-render program")
    options = parser.parse_args()
    if not shutil.which("openbox") or not shutil.which("convert"):
        print("SKIPPED: the canvas menu test needs openbox and ImageMagick's convert", flush=True)
        return rw.SKIP

    def body(session, data):
        # Under openbox rather than the first window manager that run_in_x starts.
        session.stop_all()
        session.window_manager = "openbox"
        session.start_x()
        session.start_window_manager()
        session.start_program()
        run = MenuRun(session, os.path.abspath(options.render))
        run.run.window_opens_maximised_with_the_dot()
        run.steps(data)

    return rw.run_in_x(options, "the test", "vyuneta-menu-", rw.START_MODELS, body)


if __name__ == "__main__":
    sys.exit(main())
