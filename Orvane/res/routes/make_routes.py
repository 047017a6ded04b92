#!/usr/bin/env python3
"""Writes the built-in full-colour routes n.zx beside this script.

Each is straight wiring for its scan code: a 32-pixel module whose pixel
(r, c) in the first h rows (h = rows driven by one data group) is driven on
scan line r mod S (S scan lines) as data point (r div S) * 32 + c of that
line, so its place is (r mod S) * p + (r div S) * 32 + c with
p = 32 * h / S points per scan line. Entries beyond h * 32 pixels are 0xFFFF.
"""
import os
import struct

# route value: (rows per data group, scan lines)
ROUTES = {
    0: (16, 16), 1: (8, 8), 2: (4, 4), 3: (2, 2), 4: (16, 8), 5: (16, 8),
    6: (8, 4), 7: (8, 4), 8: (16, 4), 9: (16, 4), 10: (16, 8), 11: (16, 8),
    12: (8, 4), 13: (8, 4), 14: (16, 4), 15: (16, 4), 16: (4, 1), 17: (4, 1),
    18: (8, 1), 19: (8, 1), 100: (16, 4), 101: (16, 4), 102: (16, 4), 103: (16, 4),
}
WIDTH = 32
MAGIC = 0xEAEBECED


def route(rows, lines):
    p = WIDTH * rows // lines
    table = [0xFFFF] * 2048
    for r in range(rows):
        for c in range(WIDTH):
            table[r * WIDTH + c] = (r % lines) * p + (r // lines) * WIDTH + c
    header = struct.pack("<IBBBB", MAGIC, WIDTH, rows, 0, lines - 1)
    return header + struct.pack("<2048H", *table)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for value, (rows, lines) in ROUTES.items():
        data = route(rows, lines)
        assert len(data) == 4104
        with open(os.path.join(here, "%d.zx" % value), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
