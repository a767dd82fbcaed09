#!/usr/bin/env python3
"""Writes the pictures of samples/Layers: two BMP panels, a BMP disc on a key colour and a
.qga picture with per-pixel opacity. Run from anywhere; the files are committed."""
import math
import os

from sample_pictures import write_bmp as _write_bmp, write_qga as _write_qga

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "Layers")


def write_bmp(name, width, height, pixel):
    _write_bmp(HERE, name, width, height, pixel)


def write_qga(name, width, height, pixel):
    _write_qga(HERE, name, width, height, pixel)


def panel(x, y, width, height, c0, c1):
    t = (x + y) / (width + height)
    border = x < 4 or y < 4 or x >= width - 4 or y >= height - 4
    if border:
        return (255, 255, 255)
    return tuple(int(a + (b - a) * t) for a, b in zip(c0, c1))


def disc(x, y, size):
    cx = cy = size / 2
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    if d > size / 2 - 1:
        return (0, 255, 0)  # the key colour, taken from pixel (0, 0)
    shade = int(255 - 120 * d / (size / 2))
    return (shade, shade // 3, 40)


def glow(x, y, size):
    cx = cy = size / 2
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / (size / 2)
    a = max(0, int(255 * (1 - d)))
    return (255, 230, 120, a)


write_bmp("PanelA.bmp", 240, 160, lambda x, y: panel(x, y, 240, 160, (30, 60, 160), (90, 200, 255)))
write_bmp("PanelB.bmp", 240, 160, lambda x, y: panel(x, y, 240, 160, (160, 40, 40), (255, 200, 60)))
write_bmp("Disc.bmp", 120, 120, lambda x, y: disc(x, y, 120))
write_qga("Glow.qga", 128, 128, lambda x, y: glow(x, y, 128))
