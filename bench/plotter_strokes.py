#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts what a pen plotter does with a picture file of vyuneta-render: the strokes (pen
downs), the segments, the fewest strokes that could draw those segments (in each connected part
of their graph, one per pair of points where an odd number of them meet, at least one), the
pen-up travel between strokes from the page's top left corner against that of the nearest-first
(greedy) order of the same strokes within each run of one colour or pen, the box of every coordinate on the page against the page,
and the layers at the SVG's top level.

    bench/plotter_strokes.py picture.svg|picture.hpgl|picture.plt ...

SVG: the paths as the program writes them (M, L, h, v, a, z), in pixels, a one-pixel line's
group moved by half a pixel. HPGL: PU and PD in plotter units, shown in pixels at 96 dpi (40
units to the millimetre); the page from the file's CO comment where it has one."""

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
    shift = 0.0
    for group, colour, d in re.findall(
            r'(<g[^>]*>)|(?:stroke|fill)="(#[0-9a-f]{6})" d="([^"]*)"', text):
        if group:
            shift = 0.5 if "translate(.5 .5)" in group else 0.0
            continue
        tokens = re.findall(r"[MLhvaz]|-?[0-9.]+(?:e-?[0-9]+)?", d)
        i, current, pos = 0, None, (0.0, 0.0)
        while i < len(tokens):
            t = tokens[i]
            if t == "M":
                pos = (float(tokens[i + 1]) + shift, float(tokens[i + 2]) + shift)
                current = [pos]
                strokes.append(current)
                svg_strokes.colours.append(colour)
                i += 3
            elif t == "L":
                pos = (float(tokens[i + 1]) + shift, float(tokens[i + 2]) + shift)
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
    """As svg_strokes, the pen of each stroke going to hpgl_strokes.pens."""
    strokes, current, pen_down, pos = [], None, False, (0.0, 0.0)
    hpgl_strokes.pens = []
    pen = 1
    text = re.sub(r'CO"[^"]*";?', "", text)
    for command in re.findall(r"([A-Z]{2})([^;A-Z]*)", text):
        name, args = command
        if name == "SP":
            pen = args
            continue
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
                hpgl_strokes.pens.append(pen)
                pen_down = True
            current.extend(points)
            if points:
                pos = points[-1]
        elif name == "CI":
            strokes.append([pos])
            hpgl_strokes.pens.append(pen)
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


def greedy_runs(strokes, runs, start):
    """The pen-up way of the nearest-first order within each run of strokes of one colour or
    pen, the runs in the file's order: what an order may change without changing the picture."""
    travel, pen, first = 0.0, start, 0
    for last in range(1, len(strokes) + 1):
        if last == len(strokes) or runs[last] != runs[first]:
            way, pen = greedy_travel(strokes[first:last], pen)
            travel += way
            first = last
    return travel


def greedy_travel(strokes, start):
    """The pen-up way of the nearest-first order of the strokes from the start: the nearest
    place to begin a stroke each time, an open stroke at either end, a closed one at any of its
    points; and where the pen ends."""
    entries = []  # (point, stroke, where the pen lifts)
    for k, s in enumerate(strokes):
        if len(s) > 2 and s[0] == s[-1]:
            entries += [(p, k, p) for p in s[:-1]]
        else:
            entries.append((s[0], k, s[-1]))
            if len(s) > 1:
                entries.append((s[-1], k, s[0]))
    if not entries:
        return 0.0, start
    xs = [e[0][0] for e in entries]
    ys = [e[0][1] for e in entries]
    left, top = min(xs), min(ys)
    cell = max(1e-3, ((max(xs) - left + 1) * (max(ys) - top + 1) / max(1, len(entries) / 2)) ** 0.5)
    grid = defaultdict(list)
    for e in entries:
        grid[(int((e[0][0] - left) // cell), int((e[0][1] - top) // cell))].append(e)
    columns = int((max(xs) - left) // cell) + 1
    rows = int((max(ys) - top) // cell) + 1
    taken = [False] * len(strokes)
    travel, pen, left_over = 0.0, start, len(strokes)
    while left_over:
        cx = min(max(int((pen[0] - left) // cell), 0), columns - 1)
        cy = min(max(int((pen[1] - top) // cell), 0), rows - 1)
        best, found, r = None, None, 0
        while True:
            for gy in range(cy - r, cy + r + 1):
                step = 1 if gy in (cy - r, cy + r) else 2 * r or 1
                for gx in range(cx - r, cx + r + 1, step):
                    bucket = grid.get((gx, gy))
                    if not bucket:
                        continue
                    bucket[:] = [e for e in bucket if not taken[e[1]]]
                    for e in bucket:
                        d = hypot(e[0][0] - pen[0], e[0][1] - pen[1])
                        if best is None or d < best:
                            best, found = d, e
            if found is not None and best <= r * cell:
                break
            r += 1
            if r > columns + rows:
                break
        taken[found[1]] = True
        left_over -= 1
        travel += best
        pen = found[2]
    return travel, pen


def svg_page(text):
    """The page's top left corner in the file's units, millimetres per unit and the page's size
    in millimetres."""
    box = re.search(r'viewBox="([-0-9. ]+)"', text)
    x, y, w, h = (float(v) for v in box.group(1).split())
    size = re.search(r'<svg[^>]* width="([0-9.]+)(mm)?" height="([0-9.]+)(mm)?"', text)
    if size.group(2):
        mm = float(size.group(1)) / w
        return (x, y), mm, (float(size.group(1)), float(size.group(3)))
    return (x, y), 25.4 / 96, (w * 25.4 / 96, h * 25.4 / 96)


def top_level_layers(text):
    depth, layers = 0, 0
    for closing, attributes, empty in re.findall(r"<(/?)(?:g|svg)\b([^>]*?)(/?)>", text):
        if empty:
            continue
        if closing:
            depth -= 1
            continue
        if depth == 1 and 'groupmode="layer"' in attributes:
            layers += 1
        depth += 1
    return layers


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
    if hpgl:
        mm = 25.4 / 96
        page = re.search(r'CO"paper=([0-9.]+)x([0-9.]+)mm', text)
        if page:
            size = (float(page.group(1)), float(page.group(2)))
            start = (0.0, -size[1] / mm)
        else:  # the page's top taken as the highest point
            size = None
            start = (0.0, max((p[1] for s in strokes for p in s), default=0.0))
        to_page = lambda p: (p[0] * mm, -p[1] * mm)
        layers = ""
    else:
        start, mm, size = svg_page(text)
        to_page = lambda p: ((p[0] - start[0]) * mm, (p[1] - start[1]) * mm)
        layers = f"; {top_level_layers(text)} layers at the top level"
    travel, pen = 0.0, start
    for s in strokes:
        travel += hypot(s[0][0] - pen[0], s[0][1] - pen[1])
        pen = s[-1]
    runs = hpgl_strokes.pens if hpgl else svg_strokes.colours
    greedy = greedy_runs(strokes, runs, start)
    saved = f"{100 * (1 - travel / greedy):.1f} % less" if greedy > 0 else "none"
    points = [to_page(p) for s in strokes for p in s]
    box = "no coordinates"
    if points:
        box = (f"coordinates x {min(p[0] for p in points):.1f}…{max(p[0] for p in points):.1f}, "
               f"y {min(p[1] for p in points):.1f}…{max(p[1] for p in points):.1f} mm")
        if hpgl:
            box = box.replace("y ", "y (up) ")
        if size:
            box += f" on a page of {size[0]:g}×{size[1]:g} mm"
    print(f"{path}: {len(lines)} line strokes for {len(segments)} segments "
          f"({len(distinct)} distinct), fewest possible {lower_bound(distinct)}{per_colour}; "
          f"{len(strokes) - len(lines)} dots or circles; pen-up travel {travel * mm:.0f} mm, "
          f"nearest first {greedy * mm:.0f} mm ({saved}); {box}{layers}")


for name in sys.argv[1:]:
    report(name)
