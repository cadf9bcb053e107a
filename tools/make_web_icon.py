#!/usr/bin/env python3
"""Writes the page's home-screen icons, web/icon-192.png and web/icon-512.png: an ember flame
over a dark stone on the game's night colour, drawn with a margin that survives a maskable
crop (the inner 80 % circle). Standard library only; the output is the same on every run."""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenelib  # noqa: E402  (the generated-file record that tools/regen.sh checks)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "web")

NIGHT = (20, 18, 28)
STONE = (74, 68, 84)
STONE_EDGE = (46, 42, 56)
FLAME_OUT = (232, 110, 40)
FLAME_IN = (250, 200, 90)


def inside_flame(x, y, scale):
    # A teardrop: a circle below, narrowing to a point above. x, y in -1..1, y down.
    cx, cy, r = 0.0, 0.12 * scale, 0.34 * scale
    if y >= cy:
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    top = cy - 0.62 * scale  # the tip
    if y < top:
        return False
    t = (y - top) / (cy - top)  # 0 at the tip, 1 at the circle's centre
    half = r * math.sin(t * math.pi / 2) ** 1.4
    return abs(x - cx) <= half


def pixel(x, y):
    # Stone: a flat rounded slab at the bottom.
    if 0.30 <= y <= 0.56 and abs(x) <= 0.52 - max(0.0, y - 0.46) * 1.5:
        edge = y > 0.48 or abs(x) > 0.46
        return STONE_EDGE if edge else STONE
    if inside_flame(x, y + 0.02, 1.0):
        return FLAME_IN if inside_flame(x, y - 0.08, 0.55) else FLAME_OUT
    return NIGHT


def png(size):
    rows = bytearray()
    ss = 3  # samples per pixel side, for smooth edges
    for j in range(size):
        rows.append(0)
        for i in range(size):
            acc = [0, 0, 0]
            for sj in range(ss):
                for si in range(ss):
                    x = ((i + (si + 0.5) / ss) / size) * 2 - 1
                    y = ((j + (sj + 0.5) / ss) / size) * 2 - 1
                    c = pixel(x, y)
                    for k in range(3):
                        acc[k] += c[k]
            rows.extend(round(a / (ss * ss)) for a in acc)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    for size in (192, 512):
        path = os.path.join(OUT, "icon-%d.png" % size)
        scenelib._note(path)
        with open(path, "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
