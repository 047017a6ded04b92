#!/usr/bin/env python3
"""Reads a window dump made by "xwd -id <window>" (ZPixmap, 24 or 32 bits per
pixel), saves it as a PNG and checks that the menu bar along the window's top
carries its titles: dark lettering in the band, in several words apart.
Without texts the menu bar has no height and the band shows the toolbar's
light gradient and the tops of its icons, none as dark.
Usage: window_shot.py <dump.xwd> <out.png> <menu band height>"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise SystemExit("unexpected window dump (version %d, format %d, %d bits)" % (version, pixmap_format, bits_per_pixel))
    offset = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        row = []
        for x in range(width):
            px = line[x * step: x * step + step]
            # LSBFirst (0) stores blue, green, red; MSBFirst the other way round.
            b, g, r = (px[0], px[1], px[2]) if byte_order == 0 else (px[-1], px[-2], px[-3])
            row.append((r, g, b))
        rows.append(row)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    width, height, rows = read_xwd(sys.argv[1])
    write_png(sys.argv[2], width, height, rows)
    band = min(int(sys.argv[3]), height)
    # The skin's lettering is dark blue on a light blue bar.
    dark = sorted({x for row in rows[:band] for x, (r, g, b) in enumerate(row) if 0.299 * r + 0.587 * g + 0.114 * b < 110})
    # Columns of lettering closer than a wide gap belong to one title.
    words = sum(1 for i, x in enumerate(dark) if i == 0 or x - dark[i - 1] > 12)
    print("window %dx%d: %d dark columns in %d titles along the top" % (width, height, len(dark), words))
    return 0 if words >= 4 else 1


if __name__ == "__main__":
    sys.exit(main())
