#!/usr/bin/env python3
"""Writes samples/Saves: three scenes with their pictures (two with tunes of their own), a message window and the
save/load page (Game.qsv) with its pictures. Pictures are drawn here, the tunes made by sox, the
text files written in code page 932 with CR LF line ends. Run from anywhere; the files are
committed."""
import os
import subprocess

from sample_pictures import write_bmp as _write_bmp

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "Saves")

# A 3 x 5 font for the digits and the date's separators.
FONT = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "/": ["..#", "..#", ".#.", "#..", "#.."], ":": ["...", ".#.", "...", ".#.", "..."],
}
DIGITS = "0123456789/:"
# Letters of the page's button labels, in the same 3 x 5 cells.
LETTERS = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"], "E": ["###", "#..", "##.", "#..", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "L": ["#..", "#..", "#..", "#..", "###"],
    "N": ["##.", "#.#", "#.#", "#.#", "#.#"], "O": [".#.", "#.#", "#.#", "#.#", ".#."],
}


def write_bmp(name, width, height, pixel):
    _write_bmp(HERE, name, width, height, pixel)


def write_text(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


def digits(x, y):
    # Twelve cells of 10 x 14 on black (the key colour): 0-9, "/" and ":".
    cell, inner = divmod(x, 10)
    cx, cy = (inner - 2) // 2, (y - 2) // 2
    on = 0 <= cx < 3 and 0 <= cy < 5 and FONT[DIGITS[cell]][cy][cx] == "#"
    return (255, 240, 160) if on else (0, 0, 0)


def label(text, width, height, back, ink=(255, 255, 255), scale=2):
    # A button picture: the text centred in the 3 x 5 font, each dot scale x scale pixels.
    glyphs = {**FONT, **LETTERS}
    advance = 4 * scale
    left = (width - (advance * len(text) - scale)) // 2
    top = (height - 5 * scale) // 2

    def pixel(x, y):
        cell, inner = divmod(x - left, advance)
        cx, cy = inner // scale, (y - top) // scale
        if x >= left and 0 <= cell < len(text) and cx < 3 and 0 <= cy < 5 and glyphs[text[cell]][cy][cx] == "#":
            return ink
        return back
    return pixel


def scene(top, bottom, sun):
    def pixel(x, y):
        t = y / 480
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        if (x - sun[0]) ** 2 + (y - sun[1]) ** 2 < 50 ** 2:
            return sun[2]
        if y > 330 + 40 * ((x / 640) - 0.5) ** 2 * 4:
            return (40, 90, 50)
        return c
    return pixel


def page(color):
    def pixel(x, y):
        if y < 60:
            return (30, 30, 50)
        return color
    return pixel


def main():
    os.makedirs(HERE, exist_ok=True)
    write_bmp("Digits.bmp", 120, 14, digits)
    write_bmp("Hill.bmp", 640, 480, scene((90, 150, 230), (210, 230, 250), (500, 110, (255, 250, 210))))
    write_bmp("Night.bmp", 640, 480, scene((10, 10, 40), (40, 40, 90), (140, 100, (240, 240, 200))))
    write_bmp("Path.bmp", 640, 480, scene((230, 150, 90), (250, 210, 170), (120, 300, (255, 200, 120))))
    write_bmp("LoadPage.bmp", 640, 480, page((30, 60, 90)))
    write_bmp("SavePage.bmp", 640, 480, page((90, 40, 40)))
    for name, freq in (("Hill.ogg", "440"), ("Night.ogg", "330")):
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", os.path.join(HERE, name),
                        "synth", "3", "sine", freq, "vol", "0.3"], check=True)

    write_text("Game.qls", [
        "; Saves sample: project settings",
        '$GCP = "Quillon Studio セーブとロード"',
        '$GSS = "Saves\\Start.qsn"',
        "#GWS = 640, 480",
    ])
    write_text("Game.qmn", [
        "; The file menu opens the load and save pages and the quick slot",
        '$MNS = "ﾌｧｲﾙ(&F)", ".ﾛｰﾄﾞ(&L)", ".ｾｰﾌﾞ(&S)", ".ｸｲｯｸﾛｰﾄﾞ", ".ｸｲｯｸｾｰﾌﾞ", ".", ".終了(&Q)"',
        '$MNS = "画面表示(&V)", ".ｳｨﾝﾄﾞｳ(&W)", ".ﾌﾙｽｸﾘｰﾝ(&F)"',
        "#MNF = 0,11,12,13,14,0,15,  0,22,23,",
    ])
    write_text("Window.qtx", [
        "; The message window: a translucent panel (cell 0), the text cell (1) and the wait icon (2)",
        '$CGF = "<600*110:101838:200>", "<12*12:FFE080>"',
        "#ALL = 0, 0",
        "#ALL = 1, 1",
        "#TFC = 0, 1, 2",
        "#TXA = 24, 14, 552, 84",
        '$TDF = "<SIZE=22><FEED=-8><S>"',
        "#TBP = 0, 0, 0, 0",
        "#TIP = 1, 1",
    ])
    write_text("Start.qsn", [
        "; Three scenes; each starts with a save point (@LCA) before it draws, so a load comes back",
        "; to the scene's start and draws it again. The path plays no tune of its own: the hill's",
        "; goes on, so a slot saved there and loaded under the night's tune brings the hill's back",
        "; from the slot.",
        ":HL",
        '@CSM "第一幕", "丘の上", 4',
        "@LCA",
        '@LLD 0, "Saves\\Hill.bmp"',
        '@LLP 1, 20, 360, "Saves\\Window.qtx"',
        '@SMD "Saves\\Hill.ogg"',
        "@LUT 46, 16",
        "@LUD",
        "丘の上に着いた。ファイルメニューの「ｾｰﾌﾞ」で保存できる。#",
        ":PT",
        '@CSM "第二幕", "夕暮れの道", 4',
        "@LCA",
        '@LLD 0, "Saves\\Path.bmp"',
        '@LLP 1, 20, 360, "Saves\\Window.qtx"',
        "@LUT 46, 16",
        "@LUD",
        "丘を下りる道。曲は丘のまま。ここで保存して夜に「ﾛｰﾄﾞ」すれば丘の曲が戻る。#",
        ":NT",
        '@CSM "第三幕", "星の夜", 4',
        "@LCA",
        '@LLD 0, "Saves\\Night.bmp"',
        '@LLP 1, 20, 360, "Saves\\Window.qtx"',
        '@SMD "Saves\\Night.ogg"',
        "@LUT 46, 16",
        "@LUD",
        "夜になった。星がきれいだ。「ﾛｰﾄﾞ」で前の場面に戻れる。#",
        '@CJP ":HL"',
    ])
    # The page: 6 slots (3 x 2) on 2 pages. Pictures 0-11 the digits and separators, then the
    # pictures below, generated or labelled; an animation number without a label shows that
    # picture.
    buttons = [
        ("BackButton.bmp", "BACK", 80, 32, (128, 96, 64)), ("BackButtonOn.bmp", "BACK", 80, 32, (192, 144, 96)),
        ("Tab1.bmp", "1", 60, 28, (64, 80, 112)), ("Tab2.bmp", "2", 60, 28, (80, 96, 128)),
        ("Tab1On.bmp", "1", 60, 28, (96, 128, 176)), ("Tab2On.bmp", "2", 60, 28, (112, 144, 192)),
        ("Tab1Now.bmp", "1", 60, 28, (208, 176, 96)), ("Tab2Now.bmp", "2", 60, 28, (224, 192, 112)),
        ("Ok.bmp", "OK", 90, 32, (64, 160, 64)), ("OkOn.bmp", "OK", 90, 32, (96, 208, 96)),
        ("Cancel.bmp", "CANCEL", 90, 32, (160, 64, 64)), ("CancelOn.bmp", "CANCEL", 90, 32, (208, 96, 96)),
    ]
    for name, text, width, height, back in buttons:
        write_bmp(name, width, height, label(text, width, height, back))
    files = [button[0] for button in buttons]
    generated = [
        "<150*116:202838>",  # 12 empty slot
        "<12*12:FFE080>",  # 13 latest-save mark
    ] + files[0:2] + files[2:4] + files[4:6] + files[6:8] + [  # 14, 15 return; 16-21 tabs
        "<260*110:304060:230>",  # 22 confirmation window
    ] + files[8:10] + files[10:12] + [  # 23, 24 OK; 25, 26 Cancel
        "<200*50:000000:200>",  # 27 busy effect
    ]
    cgf = ", ".join('"%s"' % name for name in [":@0,0:Digits.bmp"] + generated)
    write_text("Game.qsv", [
        "; The save/load page",
        "$CGF = " + cgf,
        "#DIV = 0, 0, 0, 0, 10, 14, 12, 1",
    ] + ["#ALL = %d, %d" % (12 + i, 1 + i) for i in range(len(generated))] + [
        '$SVW = "Saves\\LoadPage.bmp", "Saves\\SavePage.bmp"',
        "#SVG = 20, 16, 60, 28, 70, 0, 2, 16, 18, 20, -1, -1",
        "#SVR = 540, 14, 80, 32, 14, 15, 15, -1, -1",
        "#SVL = 40, 90, 200, 190, 3, 2, 0",
        "#SVP = 10, 10, 128, 96",
        "#SVS = 0, 0, 150, 170, -1, -1, -1, -1, -1, -1",
        "#SVF = 0, -16, 10, 0",
        "#SVN = 140, -16, 13",
        "#SVD = 0, 124, 9, 0, 10, 11",
        "#SVT = 0, 142, 80, 142",
        '$SVX = "<SIZE=14>", "<SIZE=14>"',
        "#SVU = 0, 0, 12",
    ] + ["#SVQ = 260, 110, 22, %s" % ("20, 20, 10, 0" if mode < 2 else "0, 0, 0, 0") for mode in range(4)]
      + ["#SVO = 30, 64, 90, 32, 23, 24, 24, -1, -1, 6"] * 4
      + ["#SVC = 140, 64, 90, 32, 25, 26, 26, -1, -1, 4"] * 4 + [
        "#SVV = 220, 215, 27, 27",
    ])


if __name__ == "__main__":
    main()
