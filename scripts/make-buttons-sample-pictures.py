#!/usr/bin/env python3
"""Writes the pictures of samples/Buttons: the digits of the counter, the three push buttons in
their three states, and the region and highlight pictures of the clickable map. Run from
anywhere; the files are committed."""
import math
import os

from sample_pictures import write_bmp as _write_bmp

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "Buttons")

# A 3 x 5 font for the few letters the pictures need.
FONT = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
    "+": ["...", ".#.", "###", ".#.", "..."],
    "-": ["...", "...", "###", "...", "..."],
    "M": ["#.#", "###", "###", "#.#", "#.#"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "P": ["##.", "#.#", "##.", "#..", "#.."],
}


def text_pixel(text, x, y, scale, left, top):
    """True where the text, drawn from (left, top) at the scale, covers (x, y)."""
    cx = (x - left) // scale
    cy = (y - top) // scale
    if cy < 0 or cy >= 5 or cx < 0:
        return False
    index, column = divmod(cx, 4)
    if index >= len(text) or column == 3:
        return False
    return FONT[text[index]][cy][column] == "#"


def write_bmp(name, width, height, pixel):
    _write_bmp(HERE, name, width, height, pixel)


def digits(x, y):
    # Ten cells of 16 x 24 on black (the key colour of pixel (0, 0)).
    cell, inner = divmod(x, 16)
    return (255, 240, 160) if text_pixel(str(cell), inner, y, 3, 2, 4) else (0, 0, 0)


LABELS = ["+10", "-10", "MAP"]
STATES = [((40, 70, 140), (255, 255, 255)), ((70, 120, 220), (255, 255, 160)), ((230, 180, 40), (40, 20, 0))]


def buttons(x, y):
    # Three buttons of 120 x 40 in a row, one row per state: normal, hover, pressed.
    column, bx = divmod(x, 120)
    state, by = divmod(y, 40)
    face, ink = STATES[state]
    if bx < 2 or by < 2 or bx >= 118 or by >= 38:
        return (255, 255, 255)
    label = LABELS[column]
    left = (120 - (len(label) * 4 - 1) * 4) // 2
    return ink if text_pixel(label, bx, by, 4, left, 10) else face


def region(x, y, highlight):
    # A red disc, a blue square and a green band on black.
    if math.hypot(x - 60, y - 70) < 45:
        return (255, 120, 120) if highlight else (255, 0, 0)
    if 130 <= x < 220 and 25 <= y < 115:
        return (120, 160, 255) if highlight else (0, 0, 255)
    if 20 <= x < 220 and 130 <= y < 150:
        return (140, 255, 140) if highlight else (0, 255, 0)
    return (0, 0, 0)


write_bmp("Digits.bmp", 160, 24, digits)
write_bmp("Buttons.bmp", 360, 120, buttons)
write_bmp("Region.bmp", 240, 160, lambda x, y: region(x, y, False))
write_bmp("Highlight.bmp", 240, 160, lambda x, y: region(x, y, True))
