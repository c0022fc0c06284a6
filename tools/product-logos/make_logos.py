#!/usr/bin/env python3
"""Draws the four product logos (1024 x 1024 PNG, transparent outside a
rounded square) from simple shapes and writes them into each product's
resources folder. Pure Python: signed distances give anti-aliased edges.

    tools/product-logos/make_logos.py [repository root]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 1024


def rounded_square(x, y, half, radius):
    qx = abs(x) - half + radius
    qy = abs(y) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ring(x, y, cx, cy, r, width):
    return abs(math.hypot(x - cx, y - cy) - r) - width / 2


def capsule(x, y, ax, ay, bx, by, r):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def render(background_top, background_bottom, shapes):
    """shapes: list of (distance function of (x, y), colour, alpha)."""
    top = hex_colour(background_top)
    bottom = hex_colour(background_bottom)
    half = SIZE / 2
    rows = []
    for j in range(SIZE):
        y = j + 0.5 - half
        t = j / (SIZE - 1)
        base = tuple(top[k] + (bottom[k] - top[k]) * t for k in range(3))
        row = bytearray([0])
        for i in range(SIZE):
            x = i + 0.5 - half
            a = coverage(rounded_square(x, y, half - 8, 190))
            if a <= 0.0:
                row += b"\0\0\0\0"
                continue
            r, g, b = base
            for distance, colour, alpha in shapes:
                c = coverage(distance(x, y)) * alpha
                if c > 0.0:
                    r += (colour[0] - r) * c
                    g += (colour[1] - g) * c
                    b += (colour[2] - b) * c
            row += bytes((int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def bassoria():
    # A speaker cone seen from the front: rings around a solid centre, the
    # centre pushed a little off axis like a moving low note.
    amber = hex_colour("f2a33a")
    cream = hex_colour("ffe7c2")
    return render("3b2156", "1c0f2b", [
        (lambda x, y: ring(x, y, 0, 0, 330, 46), amber, 1.0),
        (lambda x, y: ring(x, y, 0, 0, 235, 22), amber, 0.7),
        (lambda x, y: ring(x, y, 0, 0, 160, 14), amber, 0.45),
        (lambda x, y: circle(x, y, 18, -14, 92), cream, 1.0),
    ])


def bandeon():
    # Five bands as rounded bars of different heights on a base line.
    mint = hex_colour("7fe0c8")
    white = hex_colour("e9fff9")
    heights = [210, 330, 260, 380, 170]
    shapes = []
    for k, h in enumerate(heights):
        cx = -300 + k * 150
        shapes.append((lambda x, y, cx=cx, h=h: capsule(x, y, cx, 250, cx, 250 - h, 42), mint, 1.0))
    shapes.append((lambda x, y: capsule(x, y, -360, 318, 360, 318, 14), white, 0.9))
    return render("145a5a", "0a2e33", shapes)


def larynth():
    # Two interlocking rings (the two voice sections) with a rising stroke.
    sky = hex_colour("9cc8ff")
    rose = hex_colour("ff9fb8")
    return render("1f3f8a", "101f47", [
        (lambda x, y: ring(x, y, -120, 40, 230, 48), sky, 1.0),
        (lambda x, y: ring(x, y, 130, 40, 230, 48), rose, 0.92),
        (lambda x, y: capsule(x, y, -250, -250, 250, -330, 26), sky, 0.85),
    ])


def phasoscope():
    # A round scope face with cross hairs and a leaning trace.
    green = hex_colour("6cff9a")
    grid = hex_colour("2f7a4c")
    return render("15201a", "060a08", [
        (lambda x, y: capsule(x, y, -330, 0, 330, 0, 6), grid, 1.0),
        (lambda x, y: capsule(x, y, 0, -330, 0, 330, 6), grid, 1.0),
        (lambda x, y: ring(x, y, 0, 0, 360, 30), green, 1.0),
        (lambda x, y: capsule(x, y, -190, 230, 190, -230, 30), green, 0.95),
        (lambda x, y: circle(x, y, 190, -230, 44), green, 1.0),
    ])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    for name, draw in (("bassoria", bassoria), ("bandeon", bandeon), ("larynth", larynth), ("phasoscope", phasoscope)):
        path = os.path.join(root, "products", name, "resources", name + "_logo.png")
        write_png(path, draw())
        print(path)


if __name__ == "__main__":
    main()
