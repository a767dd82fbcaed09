#!/usr/bin/env python3
"""Writes the pictures of samples/Novel: three 640 x 480 scenes drawn here and stored as JPEG
by ImageMagick's convert. Run from anywhere; the files are committed."""
import math
import os
import struct
import subprocess
import tempfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "Novel")
W, H = 640, 480


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def write_jpeg(name, pixel):
    row = W * 3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        for x in range(W):
            r, g, b = pixel(x, y)
            data += bytes((b, g, r))
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with tempfile.NamedTemporaryFile(suffix=".bmp") as bmp:
        bmp.write(header + info + data)
        bmp.flush()
        subprocess.run(["convert", bmp.name, "-quality", "85", os.path.join(HERE, name)], check=True)


def hill(x, base, height, width):
    return base - height * math.exp(-((x - width[0]) / width[1]) ** 2)


def sky(x, y):
    # A spring morning: a blue sky, a pale sun, two green hills.
    if y < hill(x, 400, 120, (180, 160)) and y < hill(x, 430, 160, (520, 140)):
        c = mix((70, 130, 220), (200, 225, 250), y / 400)
        d = math.hypot(x - 480, y - 110)
        if d < 40:
            c = (255, 250, 220)
        elif d < 90:
            c = mix((255, 250, 220), c, (d - 40) / 50)
        return c
    far = y >= hill(x, 430, 160, (520, 140))
    return mix((90, 170, 80), (40, 110, 50), (y - 250) / 230) if far else mix((120, 190, 90), (60, 130, 60), (y - 280) / 200)


def town(x, y):
    # Evening in the town: an orange sky over rows of roofs.
    roofs = 300 + 40 * math.sin(x / 37.0) * math.sin(x / 91.0) + (x % 80 < 40) * 20
    if y < roofs:
        return mix((250, 150, 70), (120, 60, 110), y / 300)
    window = (x % 40 in range(12, 20)) and (int(y) % 36 in range(10, 20)) and y > roofs + 12
    return (255, 210, 120) if window else mix((60, 40, 60), (25, 20, 35), (y - roofs) / 180)


def night(x, y):
    # Night on the hill: stars over a dark slope.
    if y < hill(x, 420, 100, (320, 260)):
        c = mix((10, 15, 40), (40, 50, 90), y / 420)
        seed = (x * 7919 + y * 104729) % 997
        return (240, 240, 255) if seed == 0 else c
    return mix((30, 50, 40), (10, 20, 15), (y - 320) / 160)


if __name__ == "__main__":
    write_jpeg("Sky.jpg", sky)
    write_jpeg("Town.jpg", town)
    write_jpeg("Night.jpg", night)
