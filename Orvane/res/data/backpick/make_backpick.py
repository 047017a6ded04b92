#!/usr/bin/env python3
"""Draws the pictures of the background page and its pickers, named by the
resource numbers the program asks for them by:
  440, 443 .. 463  the 22 tiles of the Flash background set, animated GIFs of
                   64 x 32 (8 frames of 100 ms); the tiles with a colour
                   choice are drawn in red (the tile's first colour), the
                   seven without one (4, 10, 13, 16, 18, 19, 20) in moving
                   rainbow colours
  442              the tick laid over a chosen tile, 64 x 32 BMP; white is
                   transparent
  663 .. 669       the simple backgrounds' figures, 102 x 16 BMPs on
                   0x010101, which is transparent
  435 .. 438, 826  the background page's button pictures, 24 x 24 PNG
  395, 661, 670    the icons of its list lines, 16 x 16 PNG
Run it from this folder: python3 make_backpick.py"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_files as pf  # noqa: E402

TILES = (440, 443, 444, 445, 446, 447, 448, 449, 450, 451, 452, 453, 454, 455, 456, 457, 458, 459, 460, 461,
         462, 463)
NO_COLOUR = (4, 10, 13, 16, 18, 19, 20)
RED = (255, 0, 0)
WHITE = (255, 255, 255)
KEY = (1, 1, 1)


def tiles():
    for i, rid in enumerate(TILES):
        colour = None if i in NO_COLOUR else RED
        frames = pf.animation(i % 7, 64, 32, 8, colour, seed=100 + i)
        pf.write_gif("%d.gif" % rid, 64, 32, frames)


def tick_overlay():
    green, dark = (40, 200, 60), (0, 110, 20)
    rows = [[WHITE] * 64 for _ in range(32)]
    for x in range(64):
        for y in (0, 1, 30, 31):
            rows[y][x] = green
    for y in range(32):
        for x in (0, 1, 62, 63):
            rows[y][x] = green
    # A tick in the upper right corner, clear of the colour button below it.
    pts = [(46 + k, 7 + k) for k in range(4)] + [(49 + k, 10 - k) for k in range(9)]
    for x, y in pts:
        for dx in (0, 1):
            for dy in (0, 1):
                rows[y + dy][x + dx] = dark if dy else green
    pf.write_bmp("442.bmp", 64, 32, rows)


def strips():
    # The figures of the drawn backgrounds: vertical lines, slanted lines,
    # squares, diamonds, circles, triangles, stars; one every 12 pixels.
    def shape(k, x, y):
        cx, cy = x % 12 - 5, y - 8
        if k == 0:
            return x % 6 == 2
        if k == 1:
            return (x + y) % 6 == 0
        if k == 2:
            return max(abs(cx), abs(cy)) == 4
        if k == 3:
            return abs(cx) + abs(cy) == 5
        if k == 4:
            return 16 <= cx * cx + cy * cy <= 25
        if k == 5:
            return (cy == 4 and abs(cx) <= 5) or (-5 <= cy <= 4 and abs(cx) * 2 in (cy + 5, cy + 6))
        return (cx == 0 and abs(cy) <= 5) or (cy == 0 and abs(cx) <= 5) or (abs(cx) == abs(cy) and abs(cx) <= 3)
    # Pattern index 0..6 is resource 665, 667, 669, 663, 668, 664, 666.
    ids = (665, 667, 669, 663, 668, 664, 666)
    for k, rid in enumerate(ids):
        rows = [[RED if shape(k, x, y) else KEY for x in range(102)] for y in range(16)]
        pf.write_bmp("%d.bmp" % rid, 102, 16, rows)


def canvas(n):
    return [[(0, 0, 0, 0)] * n for _ in range(n)]


def put(rows, x, y, c):
    if 0 <= y < len(rows) and 0 <= x < len(rows[0]):
        rows[y][x] = c


def rect(rows, x0, y0, x1, y1, c, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                put(rows, x, y, c)
            elif fill:
                put(rows, x, y, fill)


def buttons():
    blue, red, grey, gold = (40, 90, 200, 255), (210, 40, 40, 255), (90, 90, 90, 255), (230, 170, 40, 255)
    # 438: ready-made backgrounds: a framed picture with a star.
    r = canvas(24)
    rect(r, 2, 4, 21, 19, grey, (200, 225, 255, 255))
    for k in range(-3, 4):
        put(r, 12 + k, 11, gold)
        put(r, 12, 11 + k, gold)
        put(r, 12 + k, 11 + k, gold)
        put(r, 12 + k, 11 - k, gold)
    pf.write_png("438.png", 24, 24, r)
    # 435: add files: a page with a plus.
    r = canvas(24)
    rect(r, 4, 2, 17, 21, grey, (255, 255, 255, 255))
    for k in range(-4, 5):
        for d in (0, 1):
            put(r, 14 + k, 15 + d, blue)
            put(r, 14 + d, 15 + k, blue)
    pf.write_png("435.png", 24, 24, r)
    # 437: delete one: a cross.
    r = canvas(24)
    for k in range(-6, 7):
        for d in (0, 1):
            put(r, 12 + k, 12 + k + d, red)
            put(r, 12 + k, 12 - k + d, red)
    pf.write_png("437.png", 24, 24, r)
    # 436: delete all: a bin.
    r = canvas(24)
    rect(r, 6, 6, 17, 21, grey, (220, 220, 220, 255))
    rect(r, 4, 4, 19, 5, grey, grey)
    rect(r, 10, 2, 13, 3, grey)
    for x in (9, 12, 15):
        for y in range(9, 19):
            put(r, x, y, grey)
    pf.write_png("436.png", 24, 24, r)
    # 826: simple background: a square of stripes.
    r = canvas(24)
    rect(r, 3, 3, 20, 20, grey, (255, 255, 255, 255))
    for y in range(5, 19, 3):
        for x in range(5, 19):
            put(r, x, y, red)
    pf.write_png("826.png", 24, 24, r)


def icons():
    # 395: a ready-made background; 661: a simple background; 670: a file.
    r = canvas(16)
    rect(r, 1, 3, 14, 12, (90, 90, 90, 255), (200, 225, 255, 255))
    for x in range(3, 13):
        put(r, x, 10 - (x % 4 == 0), (40, 160, 60, 255))
    put(r, 11, 5, (230, 170, 40, 255))
    pf.write_png("395.png", 16, 16, r)
    r = canvas(16)
    rect(r, 1, 1, 14, 14, (90, 90, 90, 255), (255, 255, 255, 255))
    for y in range(3, 13, 3):
        for x in range(3, 13):
            put(r, x, y, (210, 40, 40, 255))
    pf.write_png("661.png", 16, 16, r)
    r = canvas(16)
    rect(r, 3, 1, 12, 14, (90, 90, 90, 255), (255, 255, 255, 255))
    for y in (4, 6, 8, 10):
        for x in range(5, 11):
            put(r, x, y, (40, 90, 200, 255))
    pf.write_png("670.png", 16, 16, r)


def main():
    tiles()
    tick_overlay()
    strips()
    buttons()
    icons()


if __name__ == "__main__":
    main()
