#!/usr/bin/env python3
"""Writes the pictures and sounds of samples/Block, a block-game folder without a start script.
Pictures are drawn by ImageMagick (/usr/bin/convert, DejaVu fonts), sounds made with Python's
wave module and sox (the Ogg Vorbis music). Run by hand from anywhere; the files are committed."""
import math
import os
import struct
import subprocess
import wave

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "Block")
CONVERT = "/usr/bin/convert"
FONT = "DejaVu-Sans-Bold"

STAGE_W, STAGE_H = 400, 300   # 20 x 15 cells of 20 pixels


def out(name):
    return os.path.join(HERE, name)


def draw_jpg(name, width, height, background, draw_args):
    subprocess.run([CONVERT, "-size", f"{width}x{height}", background, *draw_args, "-quality", "90", out(name)],
                   check=True)


def draw_qga(name, width, height, draw_args, background="xc:none"):
    """A .qga picture: the header, then the raw BGRA pixels with per-pixel opacity."""
    raw = subprocess.run([CONVERT, "-size", f"{width}x{height}", background, *draw_args, "-depth", "8", "bgra:-"],
                         check=True, capture_output=True).stdout
    header = b"qga\0" + struct.pack("<IIIII", width, height, 0, len(raw), len(raw))
    with open(out(name), "wb") as f:
        f.write(header + raw)


def text_args(text, size, fill, stroke="black"):
    return ["-font", FONT, "-pointsize", str(size), "-gravity", "center", "-fill", fill, "-stroke", stroke,
            "-strokewidth", "3", "-annotate", "+0+0", text, "-stroke", "none", "-annotate", "+0+0", text]


def message(name, text, fill, width=340, height=60, size=40):
    draw_qga(name, width, height, text_args(text, size, fill))


def bricks(name, palette, faint_row, seed):
    """Rows 2-8 of solid bricks (one cell each, bevelled), one row of faint glass blocks."""
    cmds = []
    for row in range(2, 9):
        for col in range(20):
            x, y = col * 20, row * 20
            if (col * 7 + row * 3 + seed) % 11 == 0:
                continue
            r, g, b = palette[(row + seed) % len(palette)]
            cmds += ["-fill", f"rgb({r},{g},{b})", "-draw", f"rectangle {x + 1},{y + 1} {x + 18},{y + 18}",
                     "-fill", "rgba(255,255,255,0.55)", "-draw", f"rectangle {x + 1},{y + 1} {x + 18},{y + 3}",
                     "-fill", "rgba(0,0,0,0.35)", "-draw", f"rectangle {x + 1},{y + 16} {x + 18},{y + 18}"]
    y = faint_row * 20
    cmds += ["-fill", "rgba(160,220,255,0.4)", "-draw", f"rectangle 21,{y + 2} 378,{y + 17}"]
    draw_qga(name, STAGE_W, STAGE_H, cmds)


def write_wave(name, seconds, sample):
    rate = 22050
    frames = bytearray()
    for i in range(int(rate * seconds)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames += struct.pack("<h", int(v * 20000))
    with wave.open(out(name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def tone(freq, length, t, decay=8.0):
    return math.sin(2 * math.pi * freq * t) * math.exp(-decay * t / length) if t < length else 0.0


def sweep(f0, f1, length, t):
    if t >= length:
        return 0.0
    f = f0 + (f1 - f0) * t / length
    return math.sin(2 * math.pi * f * t) * (1 - t / length)


def arpeggio(notes, step, t):
    i = int(t / step)
    return tone(notes[i], step, t - i * step, 3.0) if i < len(notes) else 0.0


def sox_music(name, notes, beat, repeat):
    """A plain melody of (frequency, beats) as Ogg Vorbis."""
    parts = []
    for freq, beats in notes * repeat:
        parts.append(f"synth {beats * beat:.3f} pluck {freq} fade 0 {beats * beat:.3f} 0.05")
    files = []
    for i, part in enumerate(parts):
        path = out(f".part{i}.wav")
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", path, *part.split(), "vol", "0.5"], check=True)
        files.append(path)
    subprocess.run(["sox", *files, "-C", "2", out(name)], check=True)
    for path in files:
        os.remove(path)


os.makedirs(HERE, exist_ok=True)

# Screen pictures: the wall around the stage, the stage background, title and bonus.
draw_jpg("Wall.jpg", 640, 480, "gradient:#1a1f3a-#05060d",
         [a for i in range(0, 640, 40) for a in ("-fill", "none", "-stroke", "#2a3160", "-draw", f"line {i},0 {i},480")])
draw_jpg("Back.jpg", STAGE_W, STAGE_H, "gradient:#20486e-#0b1622",
         ["-fill", "none", "-stroke", "#3a6a90", "-draw", "circle 200,190 200,60"])
draw_jpg("Back2.jpg", STAGE_W, STAGE_H, "gradient:#5a2048-#12060f",
         ["-fill", "none", "-stroke", "#904070", "-draw", "rectangle 60,80 340,280"])
draw_jpg("Start.jpg", 640, 480, "gradient:#101838-#000000",
         text_args("QUILLON BLOCK", 64, "#ffcc44") + ["-gravity", "south", "-pointsize", "24", "-fill", "white",
                                                       "-annotate", "+0+80", "click to start"])
draw_jpg("Bonus.jpg", 640, 480, "gradient:#302000-#000000",
         text_args("WELL PLAYED!", 60, "#ffee66") + ["-gravity", "south", "-pointsize", "24", "-fill", "white",
                                                      "-annotate", "+0+80", "click to play again"])

# Play pictures.
bricks("Block.qga", [(220, 70, 60), (240, 150, 40), (230, 210, 60), (80, 190, 90), (70, 140, 230)], 10, 0)
bricks("Block2.qga", [(170, 90, 220), (90, 200, 210), (230, 120, 180)], 11, 5)
draw_qga("Racket.qga", 64, 12, ["-fill", "#c8d0e0", "-draw", "roundrectangle 0,0 63,11 6,6",
                                "-fill", "#ffffff", "-draw", "roundrectangle 4,2 59,4 2,2"])
draw_qga("Racket2.qga", 64, 12, ["-fill", "#ffe070", "-draw", "roundrectangle 0,0 63,11 6,6",
                                 "-fill", "#ffffff", "-draw", "roundrectangle 4,2 59,4 2,2"])
draw_qga("Ball.qga", 12, 12, ["-fill", "#f0f4ff", "-draw", "circle 5.5,5.5 5.5,0.5",
                              "-fill", "#ffffff", "-draw", "circle 4,4 4,2.5"])
draw_qga("Ball2.qga", 12, 12, ["-fill", "#ff5030", "-draw", "circle 5.5,5.5 5.5,0.5",
                               "-fill", "#ffd0a0", "-draw", "circle 4,4 4,2.5"])

# Messages (the on-screen texts when these pictures exist).
message("Title.qga", "Quillon Block", "#ffaa44")
message("Title2.qga", "2nd Stage!!", "#00ffff")
for lives in range(1, 6):
    message(f"Life{lives}.qga", f"LIFE {lives}", "#8866ff")
message("Miss.qga", "Miss!!", "#ff3030")
message("GameOver.qga", "- Game Over -", "#ff3030")
message("Clear.qga", "Game Clear!!", "#ffff00")
message("Clear2.qga", "1st Game Clear!!", "#ffff00", width=400)

# Sound effects 0-6: block, racket, new ball, miss, game over, clear, bonus.
write_wave("Sound1.wav", 0.08, lambda t: tone(1200, 0.08, t))
write_wave("Sound2.wav", 0.10, lambda t: tone(520, 0.10, t))
write_wave("Sound3.wav", 0.60, lambda t: arpeggio([523, 659, 784, 1047], 0.15, t))
write_wave("Sound4.wav", 0.50, lambda t: sweep(600, 150, 0.5, t))
write_wave("Sound5.wav", 1.20, lambda t: arpeggio([392, 330, 262, 196], 0.3, t))
write_wave("Sound6.wav", 1.00, lambda t: arpeggio([523, 659, 784, 1047, 1319], 0.2, t))
write_wave("Sound7.wav", 0.80, lambda t: arpeggio([784, 988, 1175, 1568], 0.2, t))

# Music: the game's loop, the title and the bonus tunes.
C, D, E, F, G, A, B, C2 = 262, 294, 330, 349, 392, 440, 494, 523
sox_music("Bgm.ogg", [(C, 1), (E, 1), (G, 1), (E, 1), (F, 1), (A, 1), (G, 2), (E, 1), (D, 1), (C, 2)], 0.22, 4)
sox_music("Start.ogg", [(G, 1), (C2, 1), (E * 2, 2)], 0.2, 1)
sox_music("Bonus.ogg", [(C, 1), (E, 1), (G, 1), (C2, 3)], 0.25, 1)
