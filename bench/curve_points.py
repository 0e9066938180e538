#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the engine's points against an evaluation of the curve formula of its own.

    bench/curve_points.py POINT_HASH [STEPS]

POINT_HASH is the vyuneta-point-hash program; its --print mode gives the points of the first STEPS
steps (default 200000) as the engine computes them, through its table arithmetic (or, with
VYUNETA_SIMD=off, the plain one). This script computes the same points here, in Python's doubles:
t grows by repeated addition of the step; outside
    theta = (B t) / A, phi = ((A + B) / A) t,
    x = (A + B) cos theta - C cos phi, y = (A + B) sin theta - C sin phi,
inside
    theta = (B t) / A, psi = ((A - B) / A) t,
    x = (A - B) cos theta + C cos psi, y = (A - B) sin theta - C sin psi,
each floored, then s * floor + centre, the centre a single-precision half of 1920 x 1080, the
point rounded to single precision. It prints the differences of each curve and exits with 1 if
there are any.
"""

import math
import struct
import subprocess
import sys

WIDTH, HEIGHT = 1920.0, 1080.0

# A, B, C, step, scale, inside
CURVES = [
    (96, 36, 30, 0.5, 1.0, True),
    (96, 52, 40, 0.3, 1.0, True),
    (96, 36, 30, 0.5, 2.5, True),
    (100, 30, 60, 0.7, -1.0 / 3.0, True),
    (7, 500, 3, 2.1, 1.0, True),
    (300, 0, 400, -0.37, 0.75, True),
    (50, 50, 50, 0.5, 1.0, True),
    (500, 1, 500, 0.013, 3.0, True),
    (1, 500, 500, 0.5, 0.5, True),
    (50, 50, 50, 0.5, 1.0, False),
    (120, 37, 200, 0.5, 1.0, False),
]


def single(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def points(a, b, c, step, scale, inside, steps):
    cx, cy = single(WIDTH / 2), single(HEIGHT / 2)
    radius = float(a - b if inside else a + b)
    ratio = radius / float(a)
    t = 0.0
    for _ in range(steps):
        t += step
        theta = (float(b) * t) / float(a)
        phi = ratio * t
        if inside:
            x = radius * math.cos(theta) + float(c) * math.cos(phi)
        else:
            x = radius * math.cos(theta) - float(c) * math.cos(phi)
        y = radius * math.sin(theta) - float(c) * math.sin(phi)
        yield single(scale * math.floor(x) + cx), single(scale * math.floor(y) + cy)


def main():
    program = sys.argv[1]
    steps = int(float(sys.argv[2])) if len(sys.argv) > 2 else 200000
    total = 0
    for a, b, c, step, scale, inside in CURVES:
        name = f"{a},{'-' if inside else ''}{b},{c},{step!r}"
        out = subprocess.run(
            [program, "--print", "--steps", str(steps), "--scale", repr(scale), name],
            check=True, capture_output=True, text=True).stdout.split("\n")
        differ = 0
        first = None
        for k, expected in enumerate(points(a, b, c, step, scale, inside, steps)):
            got = tuple(float.fromhex(v) for v in out[k].split())
            if got != expected:
                differ += 1
                first = first or (k + 1, got, expected)
        total += differ
        kind = "inside" if inside else "outside"
        print(f"{kind:7} A,B,C {a},{b},{c} step {step!r} scale {scale!r}: {steps} steps, "
              f"{differ} differ" + (f", first at step {first[0]}: {first[1]} for {first[2]}"
                                    if first else ""))
    sys.exit(1 if total else 0)


if __name__ == "__main__":
    main()
