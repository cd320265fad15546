#!/usr/bin/env python3
"""Draw Tessery Screen Ruler's desktop icon for the hicolor icon theme.

Run from anywhere: python3 resources/draw_icons.py
It rewrites, next to this script:
  icons/hicolor/scalable/apps/tessery-ruler.svg
  icons/hicolor/<n>x<n>/apps/tessery-ruler.png   for n in 16 22 24 32 48 64 128 256

The picture is the one of icon.xpm (draw_pictures.py): a yellow ruler lying
diagonally with ticks along its lower edge and a grey shadow, here as shapes on
a 32 x 32 grid, so that every size is drawn from the same geometry. PNGs are
written with zlib alone; each pixel's colour is the mean of 8 x 8 samples.
"""

from __future__ import annotations

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "tessery-ruler"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
GRID = 32.0

OUTLINE = (0x6B, 0x52, 0x00)
BODY = (0xFF, 0xD2, 0x3F)
LIGHT = (0xFF, 0xEC, 0x9E)
TICK = (0x3B, 0x2F, 0x00)
SHADOW = (0xB8, 0xB8, 0xB8)


def corner(s: float, d: float) -> tuple[float, float]:
    """A point given across (s = x + y) and along (d = x - y) the ruler."""
    return ((s + d) / 2, (s - d) / 2)


S_LO, S_HI, D_LO, D_HI = 24.5, 37.5, -22.5, 22.5
BODY_POLY = [corner(S_LO, D_LO), corner(S_LO, D_HI), corner(S_HI, D_HI), corner(S_HI, D_LO)]
SHADOW_POLY = [(x + 1.2, y + 1.2) for x, y in BODY_POLY]
LIGHT_POLY = [corner(S_LO, D_LO), corner(S_LO, D_HI), corner(S_LO + 3, D_HI),
              corner(S_LO + 3, D_LO)]
OUTLINE_WIDTH = 1.0
TICK_WIDTH = 1.0
# Ticks reach in from the lower edge, long and short in turn.
TICKS = [(corner(S_HI, d), corner(S_HI - (9 if n % 2 == 0 else 5), d))
         for n, d in enumerate(range(-18, 19, 4))]


def color_hex(rgb: tuple[int, int, int]) -> str:
    return "#%02X%02X%02X" % rgb


def svg() -> str:
    def points(poly):
        return " ".join(f"{x:g},{y:g}" for x, y in poly)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
        f'  <polygon points="{points(SHADOW_POLY)}" fill="{color_hex(SHADOW)}"/>',
        f'  <polygon points="{points(BODY_POLY)}" fill="{color_hex(BODY)}"/>',
        f'  <polygon points="{points(LIGHT_POLY)}" fill="{color_hex(LIGHT)}"/>',
    ]
    for (x1, y1), (x2, y2) in TICKS:
        lines.append(f'  <line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}" '
                     f'stroke="{color_hex(TICK)}" stroke-width="{TICK_WIDTH:g}"/>')
    lines.append(f'  <polygon points="{points(BODY_POLY)}" fill="none" '
                 f'stroke="{color_hex(OUTLINE)}" stroke-width="{OUTLINE_WIDTH:g}" '
                 'stroke-linejoin="miter"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def inside(poly, x, y) -> bool:
    """Point in a convex polygon given clockwise or counter-clockwise."""
    sign = 0
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
        cross = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)
        if cross != 0:
            if sign == 0:
                sign = 1 if cross > 0 else -1
            elif (cross > 0) != (sign > 0):
                return False
    return True


def near_segment(a, b, x, y, half_width) -> bool:
    (x1, y1), (x2, y2) = a, b
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    px, py = x1 + t * dx - x, y1 + t * dy - y
    return px * px + py * py <= half_width * half_width


def sample(x: float, y: float):
    """The colour at a point of the 32 x 32 grid, or None where the icon is clear."""
    for i in range(len(BODY_POLY)):
        if near_segment(BODY_POLY[i], BODY_POLY[(i + 1) % 4], x, y, OUTLINE_WIDTH / 2):
            return OUTLINE
    if inside(BODY_POLY, x, y):
        for a, b in TICKS:
            if near_segment(a, b, x, y, TICK_WIDTH / 2):
                return TICK
        return LIGHT if inside(LIGHT_POLY, x, y) else BODY
    if inside(SHADOW_POLY, x, y):
        return SHADOW
    return None


def raster(size: int, samples: int = 8) -> bytes:
    rows = []
    step = GRID / size / samples
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                y = (py * samples + sy + 0.5) * step
                for sx in range(samples):
                    c = sample((px * samples + sx + 0.5) * step, y)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // (samples * samples)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return b"".join(rows)


def png(size: int, pixels: bytes) -> bytes:
    def chunk(kind: bytes, data: bytes) -> bytes:
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def write(relative: str, data: bytes) -> None:
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(relative)


def main() -> int:
    write(f"icons/hicolor/scalable/apps/{NAME}.svg", svg().encode("ascii"))
    for size in SIZES:
        write(f"icons/hicolor/{size}x{size}/apps/{NAME}.png", png(size, raster(size)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
