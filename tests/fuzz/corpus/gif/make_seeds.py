#!/usr/bin/env python3
"""Writes the GIF player's fuzz seeds next to this script: the shapes of the
player tests' pictures (tests/orvane/gif_writer.h writes them the same way),
with nine-bit LZW literals and a shared colour table."""
import struct


def gif(width, height, frames):
    """frames: list of (rows of (r, g, b), delay in hundredths, (x, y))."""
    palette = []
    for rows, _, _ in frames:
        for row in rows:
            for c in row:
                if c not in palette:
                    palette.append(c)
    palette += [(0, 0, 0)] * (256 - len(palette))
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    out += b"".join(bytes(c) for c in palette)
    if len(frames) > 1:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for rows, delay, (x, y) in frames:
        out += b"\x21\xF9\x04\x04" + struct.pack("<H", delay) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", x, y, len(rows[0]), len(rows), 0) + b"\x08"
        codes, run = [256], 0
        for row in rows:
            for c in row:
                if run == 250:
                    codes.append(256)
                    run = 0
                codes.append(palette.index(c))
                run += 1
        codes.append(257)
        bits = count = 0
        data = bytearray()
        for code in codes:
            bits |= code << count
            count += 9
            while count >= 8:
                data.append(bits & 0xFF)
                bits >>= 8
                count -= 8
        if count:
            data.append(bits & 0xFF)
        for i in range(0, len(data), 255):
            chunk = data[i:i + 255]
            out += bytes([len(chunk)]) + bytes(chunk)
        out += b"\x00"
    return out + b"\x3B"


def solid(w, h, colour):
    return [[colour] * w for _ in range(h)]


RED, GREEN, BLUE, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)
three = gif(3, 3, [(solid(3, 3, c), 10, (0, 0)) for c in (RED, GREEN, BLUE)])
tile = [[BLUE if x == 0 else GREEN if y == 0 else RED for x in range(40)] for y in range(40)]
seeds = {
    "three_frames.gif": three,
    "no_delays.gif": gif(4, 4, [(solid(4, 4, c), 0, (0, 0)) for c in (RED, GREEN, BLUE)]),
    "columns.gif": gif(4, 2, [([[RED, GREEN, BLUE, WHITE]] * 2, 10, (0, 0))] * 2),
    "tile_40.gif": gif(40, 40, [(tile, 0, (0, 0))]),
    "small_frame_on_large_screen.gif": gif(64, 48, [(solid(2, 2, RED), 5, (10, 7)), (solid(3, 1, BLUE), 5, (60, 47))]),
    "cut_in_third_frame.gif": three[:-40],
}
for name, data in seeds.items():
    with open(name, "wb") as f:
        f.write(data)
