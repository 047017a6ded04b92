"""Picture writers and the animated patterns of the shipped backgrounds, with
the standard library only: animated GIF (LZW-coded, looping), 24-bit BMP and
RGBA PNG. Used by gifback/make_gifback.py and backpick/make_backpick.py.
"""
import math
import struct
import zlib


def _lzw(indices, min_code_size):
    """The GIF flavour of LZW: variable code width up to 12 bits, a clear code
    whenever the table is full."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0
    width = min_code_size + 1

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    table = {}
    next_code = end + 1
    emit(clear)
    prefix = None
    for k in indices:
        if prefix is None:
            prefix = k
            continue
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix)
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {}
            next_code = end + 1
            width = min_code_size + 1
        prefix = k
    if prefix is not None:
        emit(prefix)
    emit(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def write_gif(path, width, height, frames, delay_cs=10):
    """frames: lists of rows of (r, g, b). One global palette (at most 256
    colours over all frames), looping without end, delay_cs per frame."""
    colours = {}
    for frame in frames:
        for row in frame:
            for px in row:
                if px not in colours:
                    colours[px] = len(colours)
    assert len(colours) <= 256, path
    bits = max(1, (len(colours) - 1).bit_length())
    size = 1 << bits
    palette = [b"\0\0\0"] * size
    for px, i in colours.items():
        palette[i] = bytes(px)
    min_code = max(2, bits)
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0x80 | (bits - 1), 0, 0)
    data += b"".join(palette)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x04, delay_cs, 0, 0)
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        coded = _lzw([colours[px] for row in frame for px in row], min_code)
        data.append(min_code)
        for at in range(0, len(coded), 255):
            block = coded[at:at + 255]
            data.append(len(block))
            data += block
        data.append(0)
    data.append(0x3B)
    with open(path, "wb") as f:
        f.write(data)


def write_bmp(path, width, height, rows):
    """rows: top-down lists of (r, g, b); written as a bottom-up 24-bit BMP."""
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        body += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)


def write_png(path, width, height, rows):
    """rows: top-down lists of (r, g, b, a)."""
    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Animated patterns: pattern(family, x, y, t, frames, w, h) -> level 0..4,
# one period over `frames` frames so that the loop joins without a jump.
FAMILIES = ("stars", "waves", "stripes", "rings", "checks", "rain", "plasma")
LEVELS = 5


def _hash(x, y, seed):
    v = (x * 73856093) ^ (y * 19349663) ^ (seed * 83492791)
    v = (v ^ (v >> 13)) * 1274126177
    return (v ^ (v >> 16)) & 0xFFFF


def pattern(family, x, y, t, frames, w, h, seed=0):
    phase = t / frames
    if family == 0:  # twinkling stars on a dark sky
        if _hash(x, y, seed) % 23:
            return 0
        return int(2 + 2 * (0.5 + 0.5 * math.sin(2 * math.pi * (phase + _hash(y, x, seed) / 65536.0))) + 0.5)
    if family == 1:  # waves running across
        v = math.sin(2 * math.pi * (x / w * 2 - phase)) * h / 4 + h / 2
        d = abs(y - v)
        return max(0, 4 - int(d))
    if family == 2:  # diagonal stripes moving
        p = (x + y + int(phase * 16)) % 16
        return 4 if p < 5 else (2 if p < 7 else 0)
    if family == 3:  # rings growing from the middle
        r = math.hypot(x - w / 2, (y - h / 2) * 2)
        p = (r / 8 - phase) % 1.0
        return 4 if p < 0.25 else (1 if p < 0.4 else 0)
    if family == 4:  # checks that swap
        c = ((x // 8) + (y // 8) + (1 if phase >= 0.5 else 0)) % 2
        return 3 if c else 1
    if family == 5:  # rain falling
        col = _hash(x, 0, seed)
        if col % 3:
            return 0
        head = (col // 3 + int(phase * h)) % h
        d = (head - y) % h
        return 4 if d == 0 else (2 if d < 4 else 0)
    # plasma
    v = (math.sin(x / 5.0 + 2 * math.pi * phase) + math.sin(y / 3.0 - 2 * math.pi * phase) +
         math.sin((x + y) / 7.0 + 2 * math.pi * phase))
    return min(4, int((v + 3) / 6 * LEVELS))


def shade(colour, level):
    """The level of a colour: 0 black up to 4 the full colour."""
    return tuple(c * level // 4 for c in colour)


HUES = ((255, 0, 0), (255, 128, 0), (255, 255, 0), (128, 255, 0), (0, 255, 0), (0, 255, 128),
        (0, 255, 255), (0, 128, 255), (0, 0, 255), (128, 0, 255), (255, 0, 255), (255, 0, 128))


def rainbow(x, w, t, frames):
    """Twelve hues moving across; few hues keep the palette small."""
    return HUES[int((x / w + t / frames) * len(HUES)) % len(HUES)]


def animation(family, w, h, frames, colour=None, seed=0):
    """Frames of a family in one colour, or in moving rainbow colours."""
    out = []
    for t in range(frames):
        rows = []
        for y in range(h):
            row = []
            for x in range(w):
                level = pattern(family, x, y, t, frames, w, h, seed)
                c = colour if colour is not None else rainbow(x, w, t, frames)
                row.append(shade(c, level))
            rows.append(row)
        out.append(rows)
    return out
