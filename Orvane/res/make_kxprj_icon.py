#!/usr/bin/env python3
"""Draws the project-file icon, data/kxprj.ico: a dark board with a grid of
LED dots, the middle rows lit red with a green line beneath. The icon holds
16, 32 and 48 pixel images stored as PNG, written with the standard library
only. Run from this folder: python3 make_kxprj_icon.py"""
import struct
import zlib


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw(size):
    board = (28, 30, 36, 255)
    frame = (90, 96, 110, 255)
    off = (60, 20, 20, 255)
    red = (236, 40, 32, 255)
    green = (40, 210, 70, 255)
    clear = (0, 0, 0, 0)
    margin = max(1, size // 16)
    pitch = max(2, size // 8)
    dot = max(1, pitch - max(1, pitch // 3))
    pixels = [[clear] * size for _ in range(size)]
    for y in range(margin, size - margin):
        for x in range(margin, size - margin):
            edge = y in (margin, size - margin - 1) or x in (margin, size - margin - 1)
            pixels[y][x] = frame if edge else board
    cells = (size - 2 * margin - 2) // pitch
    start = (size - cells * pitch) // 2
    for row in range(cells):
        for col in range(cells):
            lit = green if row == cells - 2 else red if cells // 4 <= row < cells // 4 + 2 else off
            for dy in range(dot):
                for dx in range(dot):
                    pixels[start + row * pitch + dy][start + col * pitch + dx] = lit
    return pixels


def main():
    sizes = (16, 32, 48)
    images = [png(s, draw(s)) for s in sizes]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for s, image in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open("data/kxprj.ico", "wb") as out:
        out.write(header + entries + b"".join(images))


if __name__ == "__main__":
    main()
