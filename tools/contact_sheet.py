#!/usr/bin/env python3
"""Contact sheets of the levels: one picture per world with every level's start of play (frame
230, just after the start screen) in a grid, from Level1 at the top left to the boss stage at
the bottom right, so that a person sees at a glance whether the world reads as one journey and
whether two levels look alike. It also prints, per world, the closest pairs of levels by the
distance the look test uses (tests/looks_thumbnails_test.cpp): the mean absolute difference of
64x36 RGB thumbnails of a 640x360 screenshot, in 0..255.

  tools/contact_sheet.py [--binary build/emberstone] [--out DIR] [--size 640x360] [--pairs N]
                         [--worlds earth,fire]

Writes DIR/contact_earth.png and DIR/contact_fire.png (default DIR: build/contact). Needs the
game built (tools/test.sh); no Python packages beyond the standard library.
"""
import argparse
import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenelib as lib  # noqa: E402

FRAME = 230  # the start screen ends at 3.5 s: the level as the player first sees it in play
THUMB = (64, 36)
COLUMNS = 6


# --- PNG, just what the game writes and what a sheet needs ----------------------------------

def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, w = 8, [], None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB(A) PNGs without interlace" % path)
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + n
    raw = zlib.decompress(b"".join(idat))
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append(bytes(line) if bpp == 3 else bytes(
            v for i in range(0, stride, 4) for v in line[i:i + 3]))
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


# --- the metric ----------------------------------------------------------------------------

def thumbnail(w, h, rows, size=THUMB):
    """Box-averaged RGB values, row-major, size[0] x size[1] x 3."""
    tw, th = size
    bx, by = w // tw, h // th
    out = []
    for ty in range(th):
        sums = [0] * (tw * 3)
        for y in range(ty * by, (ty + 1) * by):
            r = rows[y]
            for tx in range(tw):
                base = tx * bx * 3
                for c in range(3):
                    sums[tx * 3 + c] += sum(r[base + c:base + bx * 3:3])
        out += [s / (bx * by) for s in sums]
    return out


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


# --- the sheets ----------------------------------------------------------------------------

def shoot(binary, scene, size, folder):
    path = os.path.join(folder, scene + ".png")
    subprocess.run([binary, "--headless", "--scene", scene, "--frames", str(FRAME),
                    "--size", size, "--screenshot", path,
                    "--data-dir", os.path.join(folder, "data-" + scene)],
                   check=True, stdout=subprocess.DEVNULL)
    return read_png(path)


def sheet(path, shots, cell):
    """The shots in a grid of COLUMNS, each scaled down to `cell` (w, h), 4 px apart."""
    cw, ch = cell
    cols = min(COLUMNS, len(shots))
    lines = (len(shots) + cols - 1) // cols
    gap = 4
    W, H = cols * (cw + gap) + gap, lines * (ch + gap) + gap
    canvas = [bytearray([24, 20, 30] * W) for _ in range(H)]
    for i, (w, h, rows) in enumerate(shots):
        x0, y0 = gap + (i % cols) * (cw + gap), gap + (i // cols) * (ch + gap)
        for y in range(ch):
            src = rows[y * h // ch]
            dst = canvas[y0 + y]
            for x in range(cw):
                sx = (x * w // cw) * 3
                dst[(x0 + x) * 3:(x0 + x) * 3 + 3] = src[sx:sx + 3]
    write_png(path, W, H, canvas)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default=os.path.join(lib.ROOT, "build", "emberstone"))
    ap.add_argument("--out", default=os.path.join(lib.ROOT, "build", "contact"))
    ap.add_argument("--size", default="640x360")
    ap.add_argument("--pairs", type=int, default=3, help="closest pairs to print per world")
    ap.add_argument("--worlds", default="earth,fire")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    w, h = (int(v) for v in args.size.split("x"))
    cell = (w // 2, h // 2)
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(8) as pool:
        for world in args.worlds.split(","):
            prefix = lib.WORLD_PREFIX[world]
            scenes = [prefix + str(n) for n in range(1, lib.BOSS_STAGE + 1)]
            shots = list(pool.map(lambda s: shoot(args.binary, s, args.size, tmp), scenes))
            out = os.path.join(args.out, "contact_%s.png" % world)
            sheet(out, shots, cell)
            thumbs = list(pool.map(lambda s: thumbnail(*s), shots))
            pairs = sorted((distance(thumbs[i], thumbs[j]), scenes[i], scenes[j])
                           for i in range(len(scenes)) for j in range(i + 1, len(scenes)))
            close = sum(1 for d, _, _ in pairs if d < 5)
            print("%s: %s; %d pairs closer than 5; closest: %s" % (
                world, out, close, ", ".join("%s-%s %.2f" % (a, b, d)
                                             for d, a, b in pairs[:args.pairs])))


if __name__ == "__main__":
    main()
