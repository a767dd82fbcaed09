#!/usr/bin/env python3
"""Writes the pictures of samples/Effects: the rule picture of its rule transition (PNG) (grey levels
growing from the centre outwards, so the new scene opens as a circle), a panel, and a panorama (PNG)
twice the screen's size for the CG motion. The movie comes from build/make-sample-movie.
Run from anywhere; the files are committed."""
import math
import os

from sample_pictures import write_bmp, write_png

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "Effects")


def rule(x, y):
    d = math.hypot(x - 320, y - 240) / math.hypot(320, 240)
    # Ripples on the way out keep the edge from being a plain circle.
    v = max(0, min(255, int(255 * d + 10 * math.sin(math.atan2(y - 240, x - 320) * 8))))
    return (v, v, v)


def panel(x, y):
    if x < 4 or y < 4 or x >= 236 or y >= 156:
        return (255, 255, 255)
    t = (x + y) / 400
    return (int(30 + 60 * t), int(60 + 140 * t), int(160 + 95 * t))


def panorama(x, y):
    w, h = 1280, 720
    ridge = h * 0.55 + 60 * math.sin(x / 90) + 30 * math.sin(x / 23 + 1)
    near = h * 0.75 + 40 * math.sin(x / 140 + 2)
    if math.hypot(x - 960, y - 180) < 70:
        return (255, 220, 120)  # the sun
    if y > near:
        return (40, 90 + int(60 * (y - near) / h), 50)
    if y > ridge:
        return (70, 80, 120)
    t = y / h
    stripe = 20 if (x // 160) % 2 == 0 else 0  # marks to see the pan by
    return (int(120 + 100 * t) - stripe, int(170 + 60 * t) - stripe, 250 - stripe)


os.makedirs(HERE, exist_ok=True)
write_png(HERE, "Rule.png", 640, 480, rule)
write_bmp(HERE, "Panel.bmp", 240, 160, panel)
write_png(HERE, "Panorama.png", 1280, 720, panorama)
