"""Picture writers shared by the sample scripts: 24-bit BMP and .qga (raw BGRA, per-pixel
opacity), pixels given by a function of (x, y)."""
import os
import struct


def write_bmp(folder, name, width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - width * 3)
        data += line
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(header + info + data)


def write_qga(folder, name, width, height, pixel):
    data = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b, a = pixel(x, y)
            data += bytes((b, g, r, a))
    header = b"qga\0" + struct.pack("<IIIII", width, height, 0, len(data), len(data))
    with open(os.path.join(folder, name), "wb") as f:
        f.write(header + data)


def write_png(folder, name, width, height, pixel):
    """An 8-bit RGB PNG (for pictures that only the system decoders read: rules, CG motion)."""
    import zlib

    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    with open(os.path.join(folder, name), "wb") as f:
        f.write(png + chunk(b"IEND", b""))
