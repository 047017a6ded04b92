#!/usr/bin/env python3
"""Makes the program's Flash movies from the two engines of this folder:

  data/flashword/1 .. 74        the word-art templates (WordArt.hx); movie n
                                plays effect n - 1
  data/flashback/1.fbk .. 101   the Flash background packages (Background.hx)
                                on the 1150 x 525 stage; they read the
                                "back.xml" written beside them
  data/flashback2/1.fbk .. 130  the catalogue's Flash backgrounds, played as
                                they are, stretched over the area

Each engine is compiled once by Haxe (its Flash target writes an ActionScript 3
movie with no other kit); every numbered movie is that movie with its number
written into the engine's parameter text, which has the same length in all of
them. The same sources give the same bytes.

  make_movies.py --haxe /usr/bin/haxe --work <build folder> --out <program data folder>
"""
import argparse
import os
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

WORD_ART_EFFECTS = 74
BACKGROUND_PACKAGES = 101
CATALOGUE_PACKAGES = 130
# The stage of the numbered packages (the program plays them on it and
# copies the area's part); the catalogue's packages are stretched over the
# area, so any stage of their proportions does.
LARGE_STAGE = (1150, 525)
CATALOGUE_STAGE = (320, 160)
WORD_ART_STAGE = (1000, 500)


def compile_engine(haxe, main, stage, fps, out):
    """One Haxe compilation of an engine into an ActionScript 3 movie."""
    cmd = [haxe, "-cp", HERE, "-main", main, "-swf", out, "-swf-version", "10",
           "-swf-header", "%d:%d:%d:000000" % (stage[0], stage[1], fps), "-dce", "full", "--no-traces",
           # Start at the first frame: a player without a view may report a
           # stage of no size, for which Haxe's start would wait.
           "-D", "dontWaitStage"]
    subprocess.run(cmd, check=True)


def read_movie(path):
    """The movie's header (8 bytes) and its body, uncompressed."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:3] == b"CWS":
        return b"FWS" + data[3:8], zlib.decompress(data[8:])
    if data[:3] == b"FWS":
        return data[:8], data[8:]
    raise ValueError("%s is not a Flash movie" % path)


def with_parameters(header, body, marker, values):
    """The movie with its parameter text, which runs from marker to the first
    "|", set to marker + values, padded with dots to the same length, and
    compressed."""
    at = body.find(marker)
    if at < 0 or body.find(marker, at + 1) >= 0:
        raise ValueError("the engine must hold its parameter text exactly once")
    end = body.index(b"|", at)
    length = end + 1 - at
    text = marker + values.encode("ascii") + b";"
    if len(text) + 1 > length:
        raise ValueError("parameters too long: %r" % values)
    text += b"." * (length - len(text) - 1) + b"|"
    patched = body[:at] + text + body[at + length:]
    return b"CWS" + header[3:8] + zlib.compress(patched, 9)


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--haxe", default="haxe")
    parser.add_argument("--work", required=True, help="folder for the compiled engines")
    parser.add_argument("--out", required=True, help="the program folder's data folder")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    for sub in ("flashword", "flashback", "flashback2"):
        os.makedirs(os.path.join(args.out, sub), exist_ok=True)

    word_art = os.path.join(args.work, "wordart.swf")
    large = os.path.join(args.work, "background-large.swf")
    catalogue = os.path.join(args.work, "background-catalogue.swf")
    compile_engine(args.haxe, "WordArt", WORD_ART_STAGE, 24, word_art)
    compile_engine(args.haxe, "Background", LARGE_STAGE, 24, large)
    compile_engine(args.haxe, "Background", CATALOGUE_STAGE, 24, catalogue)

    header, body = read_movie(word_art)
    for n in range(1, WORD_ART_EFFECTS + 1):
        write(os.path.join(args.out, "flashword", str(n)),
                         with_parameters(header, body, b"ORVANE-WORDART-PARAMETERS:", "effect=%03d" % (n - 1)))
    header, body = read_movie(large)
    for k in range(1, BACKGROUND_PACKAGES + 1):
        write(os.path.join(args.out, "flashback", "%d.fbk" % k),
                         with_parameters(header, body, b"ORVANE-BACKGROUND-PARAMETERS:", "package=%03d;w=%04d;h=%04d" % ((k,) + LARGE_STAGE)))
    header, body = read_movie(catalogue)
    for k in range(1, CATALOGUE_PACKAGES + 1):
        write(os.path.join(args.out, "flashback2", "%d.fbk" % k),
                         with_parameters(header, body, b"ORVANE-BACKGROUND-PARAMETERS:", "catalogue=%03d;w=%04d;h=%04d" % ((k,) + CATALOGUE_STAGE)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
