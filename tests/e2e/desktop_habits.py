#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Works the desktop habits of the real vyuneta program under openbox, as a person would.

In Xvfb under openbox (or matchbox, --window-manager), with a model file of five models: the model list's popup shows a drawing
above each name; Ctrl+S opens the picture chooser, a PNG is saved into a folder of its own, and
the next Ctrl+S opens in that folder on that type (a bare name lands there as PNG); Ctrl+C puts
the picture on the clipboard, whose image/png (read with xclip) has exactly the saved PNG's
pixels, and image/svg+xml follows a moment later; Ctrl+Z after a thumb drag brings the picture before it back; a
model saved, then a model deleted and Ctrl+Z, and Ctrl+Q closes the window writing the file with
the deleted model back in its place: these two on the Russian layout alone, which has no Latin
letters for Qt to read the keys through.

Exit status: 0 passed, 1 failed, 77 skipped (no X server tools, openbox or xclip here). The
screenshots are kept in the folder given by --artifacts (all of them with --keep-screenshots).
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import real_window as rw  # noqa: E402

MODELS = [
    ["Простой", "50", "50", "50", "0.5", "1", "1", "1000", "0.005"],
    ["Звезда", "120", "7", "33", "0.5", "1", "1", "200", ""],
    ["Ромашка", "100", "25", "80", "0.1", "1", "1", "2000", "x"],
    ["Ромашка 2", "100", "25", "80", "0.1", "1", "1", "2000", ""],
    ["Петля", "200", "-60", "150", "0.05", "1", "1", "5000", ""],
]
SAVED_MODEL = ["Новая", "1", "0", "0", "0.5", "1", "1", "200", ""]


class Habits:
    def __init__(self, session):
        self.s = session
        self.run = rw.Run(session)

    def rgb_of(self, path):
        """The pixels of a picture file as 8-bit RGB bytes, read by ImageMagick."""
        return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                              check=True, timeout=rw.STEP_TIMEOUT).stdout

    def key(self, keys):
        """Presses keys in the main window, once it has the keyboard focus again."""
        s = self.s
        s.xdotool("windowactivate", "--sync", s.window)

        def focused():
            window = s.run(["xdotool", "getwindowfocus"], check=False).strip()
            return window.isdigit() and int(window) == s.window

        s.poll("the main window has the keyboard focus", focused)
        s.xdotool("key", keys)

    # -- the model list ---------------------------------------------------------------------
    def popup_shows_a_drawing_per_entry(self):
        s = self.s

        def inked(rect):
            """Dark pixels in the picture's part of each entry, above its name line, once every
            entry has some: the pictures are drawn beside the event loop."""
            left, top, width, height = rect
            entry = height / len(MODELS)
            picture = s.screen("model-list-popup")
            counts = []
            for i in range(len(MODELS)):
                area = picture.crop(left + 2, int(top + i * entry) + 2, width - 4,
                                    int(entry * 0.7))
                counts.append(sum(1 for j in range(0, len(area.rgb), 3)
                                  if sum(area.rgb[j:j + 3]) < 300))
            return counts if min(counts) >= 20 else None

        def look(rect):
            return rect, s.poll("a drawing in every entry of the model list",
                                lambda: inked(rect))

        (left, top, width, height), counts = self.look_at_the_list(look)
        s.note(f"popup {width}x{height} at +{left}+{top}; dark pixels in each entry's picture: "
               f"{counts}")
        box_width = self.run.control_rect("Text8")[2]
        if width < box_width:
            raise rw.Failure(f"the popup is {width} pixels wide, narrower than the list's box")

    # -- Ctrl+S, the chooser's memory and Ctrl+C ---------------------------------------------
    def save_by_ctrl_s(self, typed, what):
        s = self.s
        self.key("ctrl+s")
        self.run.wait_for_dialog(rw.SAVE_CHOOSER)
        s.xdotool("type", "--delay", 20, typed)
        s.xdotool("key", "Return")
        s.poll(f"the dialog \"{rw.SAVE_CHOOSER}\" closed ({what})",
               lambda: s.dialog(rw.SAVE_CHOOSER) is None)

    def chooser_remembers_and_clipboard_holds_the_pixels(self):
        s = self.s
        # Latin letters of the paths on keys of their own.
        s.run(["setxkbmap", "-layout", "us"])
        folder = os.path.join(s.workdir, "pictures")
        os.mkdir(folder)
        saved = os.path.join(folder, "saved.png")
        self.save_by_ctrl_s(saved, "first save, a whole path")
        s.poll("saved.png written", lambda: os.path.exists(saved))
        s.note("Ctrl+S opened the chooser; saved " + os.path.relpath(saved, s.workdir))
        # A bare name: written where the chooser opens, with the type chosen last.
        self.save_by_ctrl_s("again", "second save, a bare name")
        again = os.path.join(folder, "again.png")
        s.poll("again.png written in the first save's folder", lambda: os.path.exists(again))
        if os.path.exists(os.path.join(s.workdir, "again")) or \
                os.path.exists(os.path.join(s.workdir, "again.jpg")):
            raise rw.Failure("the second chooser did not open in the first one's folder")
        s.note("the second chooser opened in pictures/ on PNG: \"again\" became pictures/again.png")

        def clipboard(target):
            result = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"],
                                    env=s.env, capture_output=True, timeout=rw.STEP_TIMEOUT)
            return result.stdout if result.returncode == 0 else None

        def copied():
            # Ctrl+C does nothing while a picture is still being written: pressed again then.
            self.key("ctrl+c")
            time.sleep(0.2)
            return clipboard("TARGETS")

        targets = s.poll("the clipboard offers the picture", copied).decode().split()
        if "image/png" not in targets:
            raise rw.Failure(f"the clipboard has no image/png: {targets}")

        def with_svg():
            # The SVG follows the PNG once it is made, without another Ctrl+C.
            offered = (clipboard("TARGETS") or b"").decode().split()
            return offered if "image/svg+xml" in offered else None

        targets = s.poll("the clipboard offers the picture's SVG as well", with_svg)
        png = clipboard("image/png")
        copied = os.path.join(s.workdir, "clipboard.png")
        with open(copied, "wb") as f:
            f.write(png)
        if self.rgb_of(copied) != self.rgb_of(saved):
            raise rw.Failure("the clipboard's PNG and the saved PNG differ in their pixels")
        svg = clipboard("image/svg+xml")
        if not svg or b"<svg" not in svg:
            raise rw.Failure("the clipboard's image/svg+xml is no SVG")
        s.note(f"Ctrl+C: the clipboard offers {' '.join(targets)}; its PNG ({len(png)} bytes) "
               f"has the saved PNG's pixels; its SVG is {len(svg)} bytes")

    def list_entries(self, entry_height):
        """How many entries the model list's popup shows, from its height."""
        return round(self.look_at_the_list(lambda rect: rect[3]) / entry_height)

    def look_at_the_list(self, look):
        """Opens the model list with the button held, gives look() its rectangle, and closes
        it. The button is let go of over the canvas: on a loaded machine a release over the
        list, which opens over the box, would pick its entry and apply a model."""
        s = self.s
        x, y = self.run.frame4_point(8 + 40, 16 + 10)
        s.xdotool("mousemove", s.client[0] + x, s.client[1] + y, "mousedown", 1)
        try:
            result = look(s.poll("the list of models opened", s.popup))
        finally:
            s.rest_pointer()
            s.xdotool("mouseup", 1)
        if s.popup() is not None:
            s.xdotool("key", "Escape")
        s.poll("the list closed", lambda: s.popup() is None)
        return result

    # -- undo ---------------------------------------------------------------------------------
    def undo_after_a_drag(self):
        s = self.s
        before = self.run.marks(s.client_picture("before-drag"))
        # Slider1 is A: with B = C = 0 the curve is one dot, A pixels right of the centre.
        self.run.drag_thumb(1, 60, "dragging Slider1 moves the dot",
                            lambda picture: self.run.marks(picture) != before)
        self.key("ctrl+z")
        s.poll("Ctrl+Z after the drag draws the picture before it",
               lambda: self.run.marks(s.client_picture("after-undo")) == before)
        s.note("Ctrl+Z after the thumb drag drew the picture before it again")

    def undo_a_delete_then_ctrl_q(self, data):
        s = self.s
        s.run(["setxkbmap", "-layout", "ru"])  # the Cyrillic letters of the name
        before = s.client_picture("before-model-save")
        s.click(*self.run.frame4_point(8 + 16, 40 + 12))  # the floppy: save as a model
        self.run.wait_for_dialog("Сохранение")
        s.xdotool("type", "--delay", 80, SAVED_MODEL[0])
        s.xdotool("key", "Return")
        self.run.wait_dialog_closed("Сохранение", before)
        # Pick "Звезда" and delete it: Да is the question's default.
        s.click(*self.run.frame4_point(8 + 40, 16 + 10))
        left, top, width, height = s.poll("the list of models opened", s.popup)
        time.sleep(0.5)
        entry = height / (len(MODELS) + 1)
        s.xdotool("mousemove", left + width // 2, int(top + 1.5 * entry), "click", 1)
        s.rest_pointer()
        s.poll("the list closed", lambda: s.popup() is None)
        time.sleep(0.3)
        picked = s.client_picture("star-picked")
        s.click(*self.run.frame4_point(56 + 16, 40 + 12))
        self.run.wait_for_dialog("Подтвердите")
        s.xdotool("key", "Return")
        self.run.wait_dialog_closed("Подтвердите", picked)
        entries = self.list_entries(entry)
        # Ctrl+Z and Ctrl+Q as the Russian layout alone gives them, with no Latin layout to
        # read them through: the Cyrillic letters on the keys of Z and Q. (Latin letters would
        # have xdotool swap them onto a spare key, which the program may read only after the
        # swap back.)
        self.key("ctrl+Cyrillic_ya")
        # The list again once the program has taken the key (a loaded machine is slow to).
        back = entries
        deadline = time.monotonic() + rw.STEP_TIMEOUT
        while back != len(MODELS) + 1 and time.monotonic() < deadline:
            time.sleep(0.3)
            back = self.list_entries(entry)
        s.note(f"the list holds {len(MODELS) + 1} entries, {entries} after the delete and "
               f"{back} after Ctrl+Z")
        if (entries, back) != (len(MODELS), len(MODELS) + 1):
            raise rw.Failure("the delete or its undo did not change the list as it should")
        s.closing = True
        self.key("ctrl+Cyrillic_shorti")
        try:
            s.poll("the program ended after Ctrl+Q", lambda: s.app.poll() is not None)
        except rw.Failure:
            s.screen("not-closed-by-ctrl-q")
            raise
        if s.app.returncode != 0:
            raise rw.Failure(f"the program ended with exit status {s.app.returncode}")
        expected = rw.model_file_bytes(MODELS + [SAVED_MODEL])
        with open(data, "rb") as f:
            written = f.read()
        if written != expected:
            raise rw.Failure(f"Vyunet.dat after Ctrl+Q is not the expected file:\n  expected "
                             f"{expected!r}\n  written  {written!r}")
        s.note("a model saved, \"Звезда\" deleted and Ctrl+Z; Ctrl+Q wrote Vyunet.dat with "
               "\"Звезда\" in its place and the new model last")


def all_steps(session, data):
    session.start_program()
    habits = Habits(session)
    steps = [
        ("1 the window", habits.run.window_opens_maximised_with_the_dot),
        ("2 the model list shows a drawing per entry", habits.popup_shows_a_drawing_per_entry),
        ("3 Ctrl+S, the chooser's memory, Ctrl+C",
         habits.chooser_remembers_and_clipboard_holds_the_pixels),
        ("4 Ctrl+Z after a thumb drag", habits.undo_after_a_drag),
        ("5 Ctrl+Z after a delete, Ctrl+Q, on the Russian layout alone",
         lambda: habits.undo_a_delete_then_ctrl_q(data)),
    ]
    for title, step in steps:
        session.note(f"-- step {title}")
        step()


def main():
    parser = rw.window_test_options(__doc__.splitlines()[0])
    parser.add_argument("--window-manager", choices=("openbox", "matchbox"), default="openbox",
                        help="the window manager to run under")
    options = parser.parse_args()
    manager = "openbox" if options.window_manager == "openbox" else "matchbox-window-manager"
    missing = [tool for tool in (manager, "xclip", "convert") if not shutil.which(tool)]
    if missing:
        print(f"SKIPPED: the desktop habits' test needs {' '.join(missing)}", flush=True)
        return rw.SKIP
    return rw.run_in_x(options, "the desktop habits' test", "vyuneta-habits-", MODELS, all_steps,
                       window_manager=options.window_manager)


if __name__ == "__main__":
    sys.exit(main())
