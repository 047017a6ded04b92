#!/usr/bin/env python3
"""Writes update packages that common tools make, and damaged and hostile ones:
  make_packages.py FOLDER [CASE...]
writes "<case>.zip" into FOLDER for each case named (all cases below when
none is named).

The contents are what package_test.cpp expects:
  a.txt    b"first file\\n" * 300      (deflated)
  b/c.bin  bytes(range(256)) * 64      (stored)
"""
import io
import struct
import sys
import warnings
import zipfile
import zlib
from pathlib import Path

A_TXT = b"first file\n" * 300
C_BIN = bytes(range(256)) * 64


def normal(force_zip64=False, prefix=b""):
    out = io.BytesIO()
    out.write(prefix)
    # Mode "a" on a stream that holds the prefix writes offsets that count it.
    with zipfile.ZipFile(out, "a" if prefix else "w") as z:
        for name, data, method in (("a.txt", A_TXT, zipfile.ZIP_DEFLATED), ("b/c.bin", C_BIN, zipfile.ZIP_STORED)):
            info = zipfile.ZipInfo(name, (2022, 5, 6, 7, 8, 10))
            info.compress_type = method
            with z.open(info, "w", force_zip64=force_zip64) as f:
                f.write(data)
    return out.getvalue()


def end_record(data):
    """(position, entries, central size, central offset) of the 22-byte end record."""
    pos = len(data) - 22
    sig, _, _, _, entries, size, offset, comment = struct.unpack("<IHHHHIIH", data[pos:])
    assert sig == 0x06054B50 and comment == 0
    return pos, entries, size, offset


def with_zip64_end(data):
    """The archive with a ZIP64 end record and its locator, the old end record saturated."""
    pos, entries, size, offset = end_record(data)
    record = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, entries, entries, size, offset)
    locator = struct.pack("<IIQI", 0x07064B50, 0, pos, 1)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return data[:pos] + record + locator + end


def local_header(name, data, method=0, compressed=None, with_data=True):
    body = compressed if compressed is not None else data
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0x5421, zlib.crc32(data), len(body), len(data),
                       len(name), 0) + name + (body if with_data else b"")


def central_header(name, data, offset, method=0, compressed_size=None, size=None):
    compressed_size = len(data) if compressed_size is None else compressed_size
    size = len(data) if size is None else size
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0x5421, zlib.crc32(data),
                       compressed_size, size, len(name), 0, 0, 0, 0, 0, offset) + name


def raw_archive(locals_, centrals):
    body = b"".join(locals_)
    cd = b"".join(centrals)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(centrals), len(centrals), len(cd), len(body), 0)
    return body + cd + end


def overlapping():
    """a.txt (stored) holds the whole of b.txt's local header and data: b.txt's
    entry lies inside a.txt's."""
    inner = local_header(b"b.txt", b"inner")
    outer = local_header(b"a.txt", inner)
    return raw_archive([outer], [central_header(b"a.txt", inner, 0), central_header(b"b.txt", b"inner", 30 + 5)])


def into_central():
    """b.txt declares more data than lies before the central directory."""
    a = local_header(b"a.txt", b"alpha")
    b = local_header(b"b.txt", b"beta")
    return raw_archive([a, b], [central_header(b"a.txt", b"alpha", 0),
                                central_header(b"b.txt", b"beta", len(a), compressed_size=60, size=60)])


def overlap_bomb(layers=1000, kernel_bytes=16 << 20):
    """Stored entries nested like onion layers around one deflated kernel:
    each entry's data is every later entry's header and data, so a hundred
    kilobytes inflate to some fifty megabytes."""
    squeeze = zlib.compressobj(9, zlib.DEFLATED, -15)
    zeros = bytes(kernel_bytes)
    kernel = squeeze.compress(zeros) + squeeze.flush()
    names = [b"%04d" % i for i in range(layers)]
    body = local_header(names[-1], zeros, 8, kernel)
    centrals = [(names[-1], zeros, 8, len(kernel))]
    for name in reversed(names[:-1]):
        centrals.append((name, body, 0, len(body)))
        body = local_header(name, body, with_data=False) + body
    centrals.reverse()
    offset, headers = 0, []
    for name, data, method, compressed in centrals:
        headers.append(central_header(name, data, offset, method, compressed))
        offset += 30 + len(name)
    cd = b"".join(headers)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(headers), len(headers), len(cd), len(body), 0)
    return body + cd + end


def ratio_bomb():
    """A well-formed archive whose one entry inflates 1000-fold."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("zeros.bin", bytes(8 << 20))
    return out.getvalue()


def local_disagrees(offset):
    """A usual package whose first local header (a.txt, no data descriptor)
    differs from its central record in the four bytes at offset: 14 the CRC,
    22 the uncompressed size. The central record and the data agree."""
    data = bytearray(normal())
    assert struct.unpack_from("<IH", data, 0) == (0x04034B50, 20) and data[6] & 8 == 0
    struct.pack_into("<I", data, offset, struct.unpack_from("<I", data, offset)[0] ^ 0x10)
    return bytes(data)


def duplicate(first, second):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("a.txt", A_TXT)
        z.writestr(first, b"one")
        z.writestr(second, b"two")
    return out.getvalue()


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    warnings.simplefilter("ignore")  # zipfile warns about the duplicate names it is asked to write
    prefix = b"#!/bin/sh\necho self-extracting\nexit 0\n"
    cases = {
        "zip64_entries": lambda: normal(force_zip64=True),
        "zip64_end": lambda: with_zip64_end(normal(force_zip64=True)),
        "prefix": lambda: normal(prefix=prefix),
        "zip64_prefix": lambda: with_zip64_end(normal(force_zip64=True, prefix=prefix)),
        "prefix_not_counted": lambda: prefix + normal(),
        "duplicate": lambda: duplicate("x.txt", "x.txt"),
        "duplicate_spelling": lambda: duplicate("d/x.txt", "d\\./x.txt"),
        "duplicate_folder": lambda: duplicate("d/", "d/"),
        "file_over_folder": lambda: duplicate("d/x.txt", "d"),
        "overlapping": lambda: overlapping(),
        "into_central": lambda: into_central(),
        "ratio_bomb": lambda: ratio_bomb(),
        "overlap_bomb": lambda: overlap_bomb(),
        "local_crc_differs": lambda: local_disagrees(14),
        "local_size_differs": lambda: local_disagrees(22),
    }
    for name in sys.argv[2:] or cases:
        (folder / (name + ".zip")).write_bytes(cases[name]())


if __name__ == "__main__":
    main()
