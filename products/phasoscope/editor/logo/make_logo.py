#!/usr/bin/env python3
"""Draws the Phasoscope title-bar logo, a 1024 x 1024 RGBA PNG: a dark disc
with a thin ring, the in-phase sector, and a rotated Lissajous trace in teal
that fades along its length. Standard library only.

    python3 make_logo.py PhasoscopeLogo.png
"""
import math
import struct
import sys
import zlib

SIZE = 1024
C = (SIZE - 1) / 2.0


def smooth(edge0, edge1, x):
    t = min(1.0, max(0.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def trace_field():
    """Distance-to-trace image: the figure sampled densely and splatted."""
    field = [0.0] * (SIZE * SIZE)
    radius = 0.36 * SIZE
    steps = 24000
    for i in range(steps):
        t = i / steps
        a = 2 * math.pi * 3 * t
        l = math.sin(a)
        r = math.sin(2 * a / 3 * 2 + 0.9)  # 3:4 figure
        x = (r - l) * 0.5
        y = -(l + r) * 0.5
        px = C + x * radius
        py = C + y * radius * 0.82
        strength = 0.35 + 0.65 * t
        ix, iy = int(px), int(py)
        for dy in range(-6, 7):
            for dx in range(-6, 7):
                qx, qy = ix + dx, iy + dy
                if 0 <= qx < SIZE and 0 <= qy < SIZE:
                    d = math.hypot(qx - px, qy - py)
                    v = strength * (1.0 - smooth(2.0, 6.0, d))
                    k = qy * SIZE + qx
                    if v > field[k]:
                        field[k] = v
    return field


def main(path):
    field = trace_field()
    rows = bytearray()
    bg = (22, 26, 30)
    disc = (12, 15, 18)
    ring = (70, 84, 92)
    teal = (64, 214, 196)
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            dx, dy = x - C, y - C
            d = math.hypot(dx, dy)
            # Rounded square body.
            qx, qy = max(abs(dx) - 400, 0), max(abs(dy) - 400, 0)
            corner = math.hypot(qx, qy)
            alpha = 1.0 - smooth(108.0, 111.0, corner)
            col = list(bg)
            inside = 1.0 - smooth(438.0, 441.0, d)
            col = [c0 + (c1 - c0) * inside for c0, c1 in zip(col, disc)]
            ring_v = 1.0 - smooth(3.0, 6.0, abs(d - 446.0))
            col = [c0 + (c1 - c0) * ring_v for c0, c1 in zip(col, ring)]
            # In-phase sector: +-45 degrees around straight up.
            ang = math.atan2(dx, -dy)
            if d < 438 and abs(ang) < math.pi / 4:
                col = [c0 + (c1 - c0) * 0.18 for c0, c1 in zip(col, ring)]
            tv = field[y * SIZE + x] * inside
            col = [c0 + (c1 - c0) * tv for c0, c1 in zip(col, teal)]
            rows.extend(bytes((int(col[0] + 0.5), int(col[1] + 0.5), int(col[2] + 0.5), int(alpha * 255 + 0.5))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "PhasoscopeLogo.png")
