#!/usr/bin/env python3
"""Draws the animated backgrounds 1.gif .. 49.gif of this folder: seven
pattern families (stars, waves, stripes, rings, checks, rain, plasma) in
seven colourings, 64 x 32 pixels, 8 frames of 100 ms that loop without a
jump. The background pickers preview them and the background renderers play
them stretched over an area, so they stay small.
Run it from this folder: python3 make_gifback.py"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_files as pf  # noqa: E402

WIDTH, HEIGHT, FRAMES = 64, 32, 8
# Number n + 1 takes family n % 7 and colouring n // 7; the last colouring is
# the moving rainbow.
COLOURINGS = ((255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 128, 255), (255, 0, 255), (0, 255, 255), None)


def main():
    for n in range(49):
        family, colouring = n % 7, n // 7
        frames = pf.animation(family, WIDTH, HEIGHT, FRAMES, COLOURINGS[colouring], seed=n)
        pf.write_gif("%d.gif" % (n + 1), WIDTH, HEIGHT, frames)


if __name__ == "__main__":
    main()
