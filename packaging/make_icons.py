#!/usr/bin/env python3
"""Draws the icon that the installation puts under share/icons/hicolor, as
the program's icon and as the project-file type's: icons/orvane-<size>.png,
the LED board that ../Orvane/res/make_kxprj_icon.py draws for
data/kxprj.ico, at the sizes a desktop asks for.
Run from this folder: python3 make_icons.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Orvane", "res"))
from make_kxprj_icon import draw, png  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)


def main():
    for size in SIZES:
        with open(os.path.join("icons", "orvane-%d.png" % size), "wb") as out:
            out.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
