#!/usr/bin/env python3
"""Draws the editor's wood side strip: a tall, narrow 8-bit RGB PNG of a
dark walnut board with its grain running lengthwise, a few knots and soft
rounded edges. Pure Python: layered smooth noise bends the grain lines.

    products/bassoria/resources/make_wood_strip.py [output file]
"""
import math
import os
import random
import struct
import sys
import zlib

WIDTH, HEIGHT = 48, 960


def smooth_noise(seed, count):
    """A 1-D noise table interpolated with a cosine curve."""
    rng = random.Random(seed)
    points = [rng.uniform(-1.0, 1.0) for _ in range(count + 2)]

    def at(t):
        t = t % count
        i = int(t)
        f = t - i
        f = (1 - math.cos(f * math.pi)) / 2
        return points[i] * (1 - f) + points[i + 1] * f

    return at


def fbm(noise, t, octaves=4):
    total, amplitude, frequency = 0.0, 1.0, 1.0
    for _ in range(octaves):
        total += amplitude * noise(t * frequency)
        amplitude *= 0.5
        frequency *= 2.03
    return total


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "bassoria_wood.png")
    bend = smooth_noise(7, 64)
    bend2 = smooth_noise(11, 64)
    fine = smooth_noise(23, 256)
    pores = random.Random(5)
    knots = [(15.0, 230.0, 5.0), (33.0, 610.0, 4.0), (21.0, 860.0, 3.5)]

    dark = (58, 33, 20)
    mid = (112, 68, 40)
    light = (150, 98, 58)

    rows = []
    for y in range(HEIGHT):
        row = bytearray([0])
        v = y / HEIGHT
        for x in range(WIDTH):
            # Grain coordinate: x bent slowly along the board.
            g = x + 6.0 * fbm(bend, v * 12.0) + 2.5 * fbm(bend2, v * 40.0 + x * 0.05)
            # Knots pull the grain around them.
            for kx, ky, kr in knots:
                dx, dy = x - kx, (y - ky) * 0.35
                d = math.hypot(dx, dy)
                g += kr * 4.0 * math.exp(-(d * d) / (kr * kr * 6.0)) * (1 if dx >= 0 else -1)
            ring = 0.5 + 0.5 * math.sin(g * 1.15 + 1.7 * fine(g * 0.7 + v * 3.0))
            ring = ring ** 3
            streak = 0.5 + 0.5 * fbm(fine, g * 0.9 + 17.0, 3)
            t = 0.25 + 0.45 * streak - 0.45 * ring
            for kx, ky, kr in knots:
                d = math.hypot(x - kx, (y - ky) * 0.6)
                t -= 0.9 * math.exp(-(d * d) / (kr * kr))
            t += pores.uniform(-0.05, 0.05)
            t = min(max(t, 0.0), 1.0)
            if t < 0.5:
                a, b, f = dark, mid, t / 0.5
            else:
                a, b, f = mid, light, (t - 0.5) / 0.5
            colour = [a[c] + (b[c] - a[c]) * f for c in range(3)]
            # Rounded edges: darker toward both long sides.
            edge = min(x + 0.5, WIDTH - x - 0.5) / (WIDTH * 0.5)
            shade = 0.55 + 0.45 * math.sqrt(min(1.0, edge * 2.2))
            row.extend(int(min(255, max(0, c * shade))) for c in colour)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)
    print("wrote", out, len(png), "bytes")


if __name__ == "__main__":
    main()
