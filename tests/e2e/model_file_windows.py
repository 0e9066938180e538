#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs real vyuneta windows on one model file and checks that no model is lost.

Two windows in one folder, as the menu entry starts them: A saves a model, B (started after A
saved) saves another; A closes, then B, each by the window manager's close key. The model file
must then hold both new models after the old ones. Then a window whose X server is killed under
it: the program ends with status 1 and the model it saved is in the file. Then three windows that
each save a model and get SIGTERM at the same moment, and two whose X server goes under them (a
logout): every model is in the file.

With --rounds N it runs only the three windows ended by SIGTERM, N times, and reports the models
expected and found over all rounds (a measurement, not a test).

Uses the X server, window manager and helpers of real_window.py. Exit status: 0 passed, 1 failed,
77 skipped (no X server tools here).
"""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window as rw  # noqa: E402

START = [
    ["Простой", "50", "50", "50", "0.5", "1", "1", "1000", "0.005"],
    ["Звезда", "80", "30", "60", "0.5", "1", "1", "400", "7"],
]


def names_in(path):
    with open(path, "rb") as f:
        data = f.read()
    return [line.split(b'","')[0][1:].decode("cp1251") for line in data.split(b"\r\n") if line]


class Window:
    """One program and its window, for a session that runs several."""

    def __init__(self, session, run):
        self.s, self.run = session, run
        session.start_program()
        run.window_opens_maximised_with_the_dot()
        self.app, self.window, self.client = session.app, session.window, session.client

    def use(self):
        self.s.app, self.s.window, self.s.client = self.app, self.window, self.client
        self.s.xdotool("windowactivate", "--sync", self.window)

    def save(self, name):
        s = self.s
        self.use()
        s.click(*self.run.frame4_point(8 + 16, 40 + 12))  # the floppy: save as a model
        self.run.wait_for_dialog("Сохранение")
        s.xdotool("type", "--delay", 80, name)
        s.xdotool("key", "Return")
        s.poll(f"the name prompt closed after \"{name}\"", lambda: s.dialog("Сохранение") is None)
        s.note(f"window {self.window:#x} saved the model \"{name}\"")

    def close(self):
        s = self.s
        self.use()
        s.closing = True
        s.xdotool("key", "alt+F4")
        s.poll("the program ended after the close key", lambda: self.app.poll() is not None)
        s.closing = False
        if self.app.returncode != 0:
            raise rw.Failure(f"the program ended with exit status {self.app.returncode}")
        s.note(f"window {self.window:#x} closed by Alt+F4")


def two_windows(session, data):
    run = rw.Run(session)
    a = Window(session, run)
    a.save("Альфа")
    b = Window(session, run)  # loads the file as it is: without "Альфа"
    b.save("Бета")
    a.close()
    b.close()
    expected = [row[0] for row in START] + ["Альфа", "Бета"]
    if names_in(data) != expected:
        raise rw.Failure(f"after both closes the file holds {names_in(data)}, not {expected}")
    session.note(f"both windows' models are in the file: {expected}")


def display_lost(session, data):
    session.stop_all()
    session.app = None
    session.start_x()
    session.start_window_manager()
    run = rw.Run(session)
    window = Window(session, run)
    window.save("Гамма")
    before = names_in(data)
    session.closing = True
    for name, process in session.processes:
        if name == "Xvfb":
            process.kill()
    session.poll("the program ended once its X server was gone",
                 lambda: window.app.poll() is not None)
    if window.app.returncode != 1:
        raise rw.Failure(f"the program ended with exit status {window.app.returncode}, not 1")
    expected = before + ["Гамма"]
    if names_in(data) != expected:
        raise rw.Failure(f"after the X server ended the file holds {names_in(data)}, not "
                         f"{expected}")
    session.note("X server killed: the program ended with status 1, its model written")


def fresh_display(session):
    session.stop_all()
    session.app = None
    session.start_x()
    session.start_window_manager()


def ended_together(session, data, count, end):
    """count windows each save a model, then end() ends them all at once; every model stays."""
    fresh_display(session)
    run = rw.Run(session)
    windows = [Window(session, run) for _ in range(count)]
    names = [f"Окно{i + 1}" for i in range(count)]
    for window, name in zip(windows, names):
        window.save(name)
    before = names_in(data)
    session.closing = True
    end(windows)
    for window in windows:
        session.poll("every program ended", lambda w=window: w.app.poll() is not None)
    statuses = [w.app.returncode for w in windows]
    expected = before + names
    session.counts = getattr(session, "counts", [0, 0, 0])
    session.counts[0] += len(expected)
    session.counts[1] += len(set(names_in(data)) & set(expected))
    session.counts[2] += sorted(names_in(data)) != sorted(expected)
    if getattr(session, "measuring", False):
        with open(data, "wb") as f:  # the next round starts from the same file
            f.write(rw.model_file_bytes(START))
        return statuses
    if sorted(names_in(data)) != sorted(expected):
        raise rw.Failure(f"the file holds {names_in(data)}, not {expected} (exit statuses "
                         f"{statuses})")
    return statuses


def sigterm_together(session, data):
    statuses = ended_together(session, data, 3, lambda windows: [
        os.kill(w.app.pid, signal.SIGTERM) for w in windows])
    if getattr(session, "measuring", False):
        return
    if statuses != [0, 0, 0]:
        raise rw.Failure(f"the programs ended with exit statuses {statuses}, not 0")
    session.note("three windows ended by SIGTERM at once: every model is in the file")


def logout(session, data):
    def kill_x(windows):
        for name, process in session.processes:
            if name == "Xvfb":
                process.kill()
    statuses = ended_together(session, data, 2, kill_x)
    if statuses != [1, 1]:
        raise rw.Failure(f"the programs ended with exit statuses {statuses}, not 1")
    session.note("X server killed under two windows: both ended with status 1, every model "
                 "is in the file")


def both_steps(session, data):
    for title, step in (("1 two windows in one folder", two_windows),
                        ("2 the X server killed under a window", display_lost),
                        ("3 three windows ended by SIGTERM at once", sigterm_together),
                        ("4 the X server killed under two windows", logout)):
        session.note(f"-- step {title}")
        step(session, data)


def rounds_of(count):
    def measure(session, data):
        session.measuring = True
        for _ in range(count):
            sigterm_together(session, data)
        expected, found, losing = session.counts
        print(f"{count} rounds of 3 windows ended by SIGTERM at once: {expected} models "
              f"expected, {found} found, {losing} rounds lost models", flush=True)
        if losing:
            raise rw.Failure(f"{losing} of {count} rounds lost models")
    return measure


def main():
    parser = rw.window_test_options(__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=0,
                        help="measure: only the SIGTERM step, this many times")
    options = parser.parse_args()
    body = rounds_of(options.rounds) if options.rounds else both_steps
    if options.rounds:
        rw.WHOLE_RUN_TIMEOUT += 10 * options.rounds
    return rw.run_in_x(options, "the test", "vyuneta-models-", START, body)

if __name__ == "__main__":
    sys.exit(main())
