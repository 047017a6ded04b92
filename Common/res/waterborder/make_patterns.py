#!/usr/bin/env python3
"""Draws the library's built-in water-border patterns.

Every pattern is a 24-bit BMP, 32 pixels wide and 1 to 8 pixels high, marks on
black; the top row is the outer edge of the border. Three groups:
  wb1000..wb1039  single colour (pure red marks; the library recolours them)
  wb1050..wb1084  two colours (red, green and yellow marks)
  wb1100..wb1198  full colour
Run it from this folder; it rewrites the BMP files and waterborder.qrc. The
heights here and the thickness tables of Common/draw/water_border_patterns.h
are one table: change both together.
"""
import colorsys
import struct

WIDTH = 32
BLACK = (0, 0, 0)
RED, GREEN, YELLOW = (255, 0, 0), (0, 255, 0), (255, 255, 0)


def heights(table, count):
    out = []
    for last, h in table:
        while len(out) <= last:
            out.append(h)
    assert len(out) == count
    return out


GROUPS = [
    # (base, count, heights by index: (last index, height) pairs)
    (1000, 40, heights([(2, 1), (5, 2), (11, 3), (15, 4), (33, 7), (39, 8)], 40)),
    (1050, 35, heights([(0, 1), (4, 2), (11, 3), (17, 4), (33, 7), (34, 8)], 35)),
    (1100, 99, heights([(9, 1), (20, 2), (29, 3), (50, 4), (65, 5), (78, 6), (88, 7), (98, 8)], 99)),
]


def shape(variant, x, y, h):
    """True when pixel (x, y) of a pattern of height h belongs to a mark."""
    kind = variant % 6
    period = (4, 8, 16, 6, 12, 10)[(variant // 6) % 6]
    p = x % period
    if kind == 0:  # dashes
        return p < period // 2
    if kind == 1:  # dots, one per period
        return p == 0
    if kind == 2:  # slanted bars
        return (x + y) % period < max(1, period // 3)
    if kind == 3:  # chevrons pointing along the border
        return abs(p - period // 2) == y % (period // 2 + 1)
    if kind == 4:  # blocks shrinking towards the inside
        return p < max(1, period // 2 - y)
    return y == 0 or (p == 0)  # a rail with posts


def colour(group, variant, x, y):
    if group == 0:
        return RED
    if group == 1:
        return (RED, GREEN, YELLOW)[(x // 4 + variant + y) % 3]
    r, g, b = colorsys.hsv_to_rgb(((x * 11 + variant * 37 + y * 5) % 360) / 360.0, 1.0, 1.0)
    return (int(r * 255), int(g * 255), int(b * 255))


def bmp(pixels, h):
    stride = (WIDTH * 3 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixels[y][x]
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def main():
    names = []
    for group, (base, count, hs) in enumerate(GROUPS):
        for i in range(count):
            h = hs[i]
            px = [[colour(group, i, x, y) if shape(i, x, y, h) else BLACK for x in range(WIDTH)] for y in range(h)]
            name = "wb%d.bmp" % (base + i)
            with open(name, "wb") as f:
                f.write(bmp(px, h))
            names.append(name)
    with open("waterborder.qrc", "w") as f:
        f.write('<RCC>\n  <qresource prefix="/waterborder">\n')
        for n in names:
            f.write("    <file>%s</file>\n" % n)
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
