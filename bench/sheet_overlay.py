#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a sheet's bitmap against its curves' own bitmaps laid one over the other.

    bench/sheet_overlay.py FIRST.bmp SECOND.bmp SHEET.bmp

FIRST and SECOND are the pictures of two curves drawn alone on the same background and size,
SHEET the picture of both on one sheet (vyuneta-render ... --then ...). Every pixel of SECOND
that is not the background is laid over FIRST; the result must be SHEET pixel for pixel. Prints
the pixels of each curve and how many differ; exits with 1 if any do.
"""

import struct
import sys


def pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    row = (width * bits // 8 + 3) // 4 * 4
    step = bits // 8
    return width, abs(height), [
        [data[offset + y * row + x * step : offset + y * row + x * step + 3] for x in range(width)]
        for y in range(abs(height))]


def main():
    width, height, first = pixels(sys.argv[1])
    _, _, second = pixels(sys.argv[2])
    _, _, sheet = pixels(sys.argv[3])
    background = second[0][0]
    differ = 0
    drawn = [0, 0]
    for y in range(height):
        for x in range(width):
            on_top = second[y][x] != background
            drawn[0] += first[y][x] != background
            drawn[1] += on_top
            differ += (second[y][x] if on_top else first[y][x]) != sheet[y][x]
    print(f"{width}x{height}: first curve {drawn[0]} pixels, second {drawn[1]}; {differ} pixels "
          f"of the sheet differ from the second laid over the first")
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
