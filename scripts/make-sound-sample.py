#!/usr/bin/env python3
"""Writes the sounds of samples/Sound with sox (tones) and by hand (the MIDI tune). Run from
anywhere; the files are committed. Each sound has its own frequency, so a recording of the
game shows which one plays:
  Music.ogg      4 s of 440 Hz; Music.ogg.sli loops it between 1 s and 3 s
  Voice.wav      1 s of 660 Hz with a tremolo
  Hit.wav        0.3 s of 880 Hz, decaying
  Chime.wav      0.4 s of 1320 Hz, decaying
  Tune.mid       2 s: G4 (392 Hz) and C5 (523 Hz) in turn, square lead, 120 beats a minute
"""
import os
import struct
import subprocess

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "Sound")


def sox(name, *effects):
    bits = [] if name.endswith(".ogg") else ["-b", "16"]
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", *bits, os.path.join(HERE, name), *effects], check=True)


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def write_tune(name):
    events = bytearray()
    events += b"\x00\xFF\x51\x03" + (500000).to_bytes(3, "big")   # 120 beats a minute
    events += b"\x00\xC0\x50"                                      # program 81: square lead
    for key in (67, 72, 67, 72):                                   # 96 ticks = 0.5 s each
        events += b"\x00\x90" + bytes((key, 100))
        events += variable_length(96) + b"\x80" + bytes((key, 0))
    events += b"\x00\xFF\x2F\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96)
    track = b"MTrk" + struct.pack(">I", len(events)) + events
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + track)


def main():
    os.makedirs(HERE, exist_ok=True)
    sox("Music.ogg", "synth", "4", "sine", "440", "vol", "0.3")
    with open(os.path.join(HERE, "Music.ogg.sli"), "wb") as f:
        f.write(b"LoopStart=44100\r\nLoopLength=88200\r\n")
    sox("Voice.wav", "synth", "1", "sine", "660", "tremolo", "6", "40", "vol", "0.4", "fade", "0.02", "1", "0.05")
    sox("Hit.wav", "synth", "0.3", "sine", "880", "vol", "0.5", "fade", "0", "0.3", "0.25")
    sox("Chime.wav", "synth", "0.4", "sine", "1320", "vol", "0.4", "fade", "0", "0.4", "0.35")
    write_tune("Tune.mid")
    with open(os.path.join(HERE, "Effects.qse"), "wb") as f:
        f.write(b'$SEF = "Hit.wav", "Chime.wav"\r\n#SEE = 0\r\n#SES = 0, 1\r\n')


if __name__ == "__main__":
    main()
