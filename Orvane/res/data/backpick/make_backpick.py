#!/usr/bin/env python3
"""Draws the pictures of the background page and its pickers, named by the
resource numbers the program asks for them by:
  440, 443 .. 463  the 22 tiles of the Flash background set, animated GIFs of
                   64 x 32 (8 frames of 100 ms), each a small picture of its
                   package's look (stars, rain, snow, fireworks...); the
                   tiles with a colour choice are drawn in red (the tile's
                   first colour), the seven without one (4, 10, 13, 16, 18,
                   19, 20) in many colours
  442              the tick laid over a chosen tile, 64 x 32 BMP; white is
                   transparent
  663 .. 669       the simple backgrounds' figures, 102 x 16 BMPs on
                   0x010101, which is transparent
  435 .. 438, 826  the background page's button pictures, 24 x 24 PNG
  395, 661, 670    the icons of its list lines, 16 x 16 PNG
Run it from this folder: python3 make_backpick.py"""
import math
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


# What each tile shows, in tile order: the look of Flash background package
# i + 1 (data/flashback), drawn small.
TILE_LOOKS = ("stars", "particles", "rain", "snow", "ripples", "bubbles", "rays", "lines", "starfield",
              "meteors", "fireworks", "hearts", "flashes", "galaxy", "arrows", "fountain", "confetti",
              "flowers", "leaves", "star rain", "lights", "rings")
W, H, FRAMES = 64, 32, 8


def _rnd(j, salt):
    return pf._hash(j, salt, 7) / 65536.0


def _dot(rows, x, y, c, r=0):
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= r * r + r:
                xx, yy = int(round(x)) + dx, int(round(y)) + dy
                if 0 <= xx < W and 0 <= yy < H:
                    rows[yy][xx] = c


def _line(rows, x0, y0, x1, y1, c):
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for k in range(n + 1):
        _dot(rows, x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n, c)


def _tile_frame(look, t, colour):
    """Frame t of a tile: colour for the tiles with a colour choice, else
    each thing in a hue of its own."""
    rows = [[(0, 0, 0)] * W for _ in range(H)]
    ph = t / FRAMES
    two_pi = 2 * math.pi

    def col(j):
        return colour if colour is not None else pf.HUES[(j * 5) % len(pf.HUES)]

    if look in ("stars", "galaxy", "flashes"):
        for j in range(14 if look == "galaxy" else 8):
            on = 0.5 + 0.5 * math.sin(two_pi * (ph + _rnd(j, 3)))
            x, y = _rnd(j, 1) * W, _rnd(j, 2) * H
            if look == "flashes" and on < 0.6:
                continue
            r = 1 if on > 0.5 else 0
            _dot(rows, x, y, col(j), r)
            if look != "galaxy" and r:
                _dot(rows, x - 2, y, col(j)); _dot(rows, x + 2, y, col(j))
                _dot(rows, x, y - 2, col(j)); _dot(rows, x, y + 2, col(j))
    elif look in ("particles", "bubbles"):
        for j in range(9):
            x = (_rnd(j, 1) * W + (_rnd(j, 3) - 0.5) * 16 * ph) % W
            y = (_rnd(j, 2) * H - (H * ph if look == "bubbles" else 0)) % H
            if look == "bubbles":
                for a in range(12):
                    _dot(rows, x + 3 * math.cos(a * two_pi / 12), y + 3 * math.sin(a * two_pi / 12), col(j))
            else:
                _dot(rows, x, y, col(j), 1)
    elif look in ("rain", "snow", "star rain", "confetti", "leaves", "flowers", "hearts"):
        down = look not in ("hearts",)
        for j in range(9):
            x = _rnd(j, 1) * W
            y = (_rnd(j, 2) * H + (1 if down else -1) * H * ph * (2 if look == "rain" else 1)) % H
            c = col(j) if look not in ("rain",) else (colour or (128, 192, 255))
            if look == "rain":
                _line(rows, x, y, x - 1, y + 4, c)
            elif look == "hearts":
                _dot(rows, x - 1, y, c, 1); _dot(rows, x + 1, y, c, 1); _dot(rows, x, y + 2, c)
            elif look == "flowers":
                for a in range(5):
                    _dot(rows, x + 2 * math.cos(a * two_pi / 5 + ph * two_pi), y + 2 * math.sin(a * two_pi / 5 + ph * two_pi), c)
                _dot(rows, x, y, (255, 255, 0))
            else:
                _dot(rows, x, y, c, 1 if look in ("snow", "star rain", "leaves") else 0)
                if look == "confetti":
                    _dot(rows, x + 1, y, c)
    elif look == "ripples":
        for j in range(3):
            life = (ph + j / 3) % 1
            x, y = _rnd(j, 1) * W, _rnd(j, 2) * H
            r = 1 + life * 10
            for a in range(24):
                _dot(rows, x + r * math.cos(a * two_pi / 24), y + r * 0.5 * math.sin(a * two_pi / 24), col(j))
    elif look == "rays":
        for j in range(6):
            a = two_pi * (ph / 6 + j / 6)
            _line(rows, W / 2, H / 2, W / 2 + 40 * math.cos(a), H / 2 + 40 * math.sin(a), col(j))
    elif look == "lines":
        for y in range(H):
            if (y - int(ph * 8)) % 8 < 2:
                for x in range(W):
                    rows[y][x] = col(0)
    elif look in ("starfield", "meteors"):
        for j in range(8):
            life = (ph + _rnd(j, 3)) % 1
            if look == "starfield":
                a = _rnd(j, 1) * two_pi
                _dot(rows, W / 2 + math.cos(a) * life * 34, H / 2 + math.sin(a) * life * 18, col(j), 1 if life > 0.5 else 0)
            else:
                x, y = _rnd(j, 1) * W * 1.5 - life * 40, _rnd(j, 2) * H * 0.5 + life * 24
                _line(rows, x, y, x + 5, y - 3, col(j))
    elif look == "fireworks":
        for b in range(2):
            life = (ph + b / 2) % 1
            cx, cy = 16 + 32 * b, 12
            for a in range(10):
                r = 1 + life * 10
                _dot(rows, cx + r * math.cos(a * two_pi / 10), cy + r * math.sin(a * two_pi / 10), col(a))
    elif look == "arrows":
        for j in range(4):
            x = (_rnd(j, 1) * W + ph * W) % W
            y = 4 + j * 8
            _line(rows, x - 5, y, x, y, col(j)); _line(rows, x - 2, y - 2, x, y, col(j)); _line(rows, x - 2, y + 2, x, y, col(j))
    elif look == "fountain":
        for j in range(16):
            life = (ph + _rnd(j, 3)) % 1
            vx = (_rnd(j, 1) - 0.5) * 40
            _dot(rows, W / 2 + vx * life, H - 40 * life + 50 * life * life, col(j))
    elif look == "lights":
        for r in range(3):
            for c in range(8):
                if pf._hash(r * 8 + c, t, 9) % 3:
                    _dot(rows, 4 + c * 8, 5 + r * 11, col(r * 8 + c), 1)
    elif look == "rings":
        for j in range(3):
            rr = ((ph + j / 3) % 1) * 34
            for a in range(40):
                _dot(rows, W / 2 + rr * math.cos(a * two_pi / 40), H / 2 + rr * math.sin(a * two_pi / 40), col(j))
    return rows


def tiles():
    for i, rid in enumerate(TILES):
        colour = None if i in NO_COLOUR else RED
        frames = [_tile_frame(TILE_LOOKS[i], t, colour) for t in range(FRAMES)]
        pf.write_gif("%d.gif" % rid, W, H, frames)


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
