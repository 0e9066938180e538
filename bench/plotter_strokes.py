#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts what a pen plotter does with a picture file of vyuneta-render: the strokes (pen
downs), the segments, the fewest strokes that could draw those segments (in each connected part
of their graph, one per pair of points where an odd number of them meet, at least one) and the
pen-up travel between strokes, from the top left corner.

    bench/plotter_strokes.py picture.svg|picture.hpgl|picture.plt ...

SVG: the paths as the program writes them (M, L, h, v, a, z), in pixels. HPGL: PU and PD in
plotter units, shown in pixels at 96 dpi (40 units to the millimetre)."""

import re
import sys
from collections import defaultdict
from math import hypot

UNITS_PER_PIXEL = 40 * 25.4 / 96


def svg_strokes(text):
    """Each stroke as its list of points; dots and circles as one-point strokes. The colour of
    each, in the same order, goes to svg_strokes.colours."""
    strokes = []
    svg_strokes.colours = []
    for colour, d in re.findall(r'(?:stroke|fill)="(#[0-9a-f]{6})" d="([^"]*)"', text):
        tokens = re.findall(r"[MLhvaz]|-?[0-9.]+(?:e-?[0-9]+)?", d)
        i, current, pos = 0, None, (0.0, 0.0)
        while i < len(tokens):
            t = tokens[i]
            if t == "M":
                pos = (float(tokens[i + 1]), float(tokens[i + 2]))
                current = [pos]
                strokes.append(current)
                svg_strokes.colours.append(colour)
                i += 3
            elif t == "L":
                pos = (float(tokens[i + 1]), float(tokens[i + 2]))
                current.append(pos)
                i += 3
            elif t in "hv":  # a pixel square: a dot
                i += 2
            elif t == "a":  # a half circle: a circle is a dot for the counting
                i += 8
            else:  # z
                i += 1
        # Dots and circles stay one-point strokes.
    return strokes


def hpgl_strokes(text):
    strokes, current, pen_down, pos = [], None, False, (0.0, 0.0)
    for command in re.findall(r"([A-Z]{2})([^;A-Z]*)", text):
        name, args = command
        numbers = [float(v) for v in re.findall(r"-?[0-9.]+", args)]
        points = [(numbers[k] / UNITS_PER_PIXEL, -numbers[k + 1] / UNITS_PER_PIXEL)
                  for k in range(0, len(numbers) - 1, 2)]
        if name == "PU":
            pen_down = False
            if points:
                pos = points[-1]
        elif name == "PD":
            if not pen_down:
                current = [pos]
                strokes.append(current)
                pen_down = True
            current.extend(points)
            if points:
                pos = points[-1]
        elif name == "CI":
            strokes.append([pos])
    return strokes


def lower_bound(segments):
    parent = {}

    def find(a):
        while parent.setdefault(a, a) != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a

    degree = defaultdict(int)
    for a, b in segments:
        degree[a] += 1
        degree[b] += 1
        parent[find(a)] = find(b)
    odd = defaultdict(int)
    parts = set()
    for v in degree:
        parts.add(find(v))
        if degree[v] % 2:
            odd[find(v)] += 1
    return sum(max(1, odd[p] // 2) for p in parts)


def report(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    hpgl = not text.lstrip().startswith("<")
    strokes = hpgl_strokes(text) if hpgl else svg_strokes(text)
    lines = [s for s in strokes if len(s) > 1]
    segments = [(s[k], s[k + 1]) for s in lines for k in range(len(s) - 1)]
    distinct = {(min(a, b), max(a, b)) for a, b in segments}
    colours = getattr(svg_strokes, "colours", []) if not hpgl else []
    by_colour = defaultdict(set)
    for colour, s in zip(colours, strokes):
        for k in range(len(s) - 1):
            by_colour[colour].add((min(s[k], s[k + 1]), max(s[k], s[k + 1])))
    per_colour = ""
    if len(by_colour) > 1:
        per_colour = (f", fewest possible taking each of its {len(by_colour)} colours apart "
                      f"{sum(lower_bound(v) for v in by_colour.values())}")
    travel, pen = 0.0, (0.0, 0.0)
    if hpgl and strokes:
        top = max(p[1] for s in strokes for p in s)  # the page's top, y pointing up
        pen = (0.0, top)
    for s in strokes:
        travel += hypot(s[0][0] - pen[0], s[0][1] - pen[1])
        pen = s[-1]
    print(f"{path}: {len(lines)} line strokes for {len(segments)} segments "
          f"({len(distinct)} distinct), fewest possible {lower_bound(distinct)}{per_colour}; "
          f"{len(strokes) - len(lines)} dots or circles; pen-up travel {travel:.0f} px")


for name in sys.argv[1:]:
    report(name)
