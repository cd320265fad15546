#!/usr/bin/env python3
"""Draw Tessery Screen Ruler's small pictures as XPM files.

Run from anywhere: python3 resources/draw_pictures.py
It rewrites, next to this script:
  cursors/*.xpm   32x32 monochrome mouse cursors (with hot spots in the header)
  glyphs/*.xpm    16x16 tool button glyphs
  icon.xpm        32x32 application icon
  resources.qrc   Qt resource list of all of the above

Cursors and glyphs are pixel art written below as text; one character is one
pixel.  The icon and the stick cursors are computed.
"""

from __future__ import annotations

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

NONE = "None"
BLACK = "#000000"
WHITE = "#FFFFFF"

# Character -> colour for the cursor pictures.
CURSOR_PALETTE = {" ": NONE, ".": WHITE, "#": BLACK}


# ---------------------------------------------------------------- helpers

def blank(width: int, height: int, fill: str = " ") -> list[list[str]]:
    return [[fill] * width for _ in range(height)]


def place(art: str, width: int, height: int, dx: int = 0, dy: int = 0) -> list[list[str]]:
    """Put text art (lines of pixels, '|' marks line ends) on a blank grid."""
    grid = blank(width, height)
    lines = [line.rstrip("|") for line in art.strip("\n").split("\n")]
    for y, line in enumerate(lines):
        for x, ch in enumerate(line):
            if ch == " ":
                continue
            gx, gy = x + dx, y + dy
            if not (0 <= gx < width and 0 <= gy < height):
                raise ValueError(f"art pixel ({x},{y}) falls off the picture")
            grid[gy][gx] = ch
    return grid


def halo(grid: list[list[str]], ink: str = "#", rim: str = ".") -> None:
    """Give every transparent pixel next to ink (8 neighbours) the rim colour."""
    h, w = len(grid), len(grid[0])
    marks = []
    for y in range(h):
        for x in range(w):
            if grid[y][x] != " ":
                continue
            for ny in range(y - 1, y + 2):
                for nx in range(x - 1, x + 2):
                    if 0 <= nx < w and 0 <= ny < h and grid[ny][nx] == ink:
                        marks.append((x, y))
                        break
                else:
                    continue
                break
    for x, y in marks:
        grid[y][x] = rim


def write_xpm(path: str, grid: list[list[str]], palette: dict[str, str],
              hotspot: tuple[int, int] | None = None) -> None:
    h, w = len(grid), len(grid[0])
    used = sorted({ch for row in grid for ch in row}, key=lambda c: list(palette).index(c))
    for ch in used:
        if ch not in palette:
            raise ValueError(f"{path}: character {ch!r} has no colour")
    name = os.path.splitext(os.path.basename(path))[0] + "_xpm"
    header = f"{w} {h} {len(used)} 1"
    if hotspot is not None:
        header += f" {hotspot[0]} {hotspot[1]}"
    out = ["/* XPM */", f"static const char *const {name}[] = {{",
           f'"{header}",']
    for ch in used:
        out.append(f'"{ch} c {palette[ch]}",')
    for i, row in enumerate(grid):
        out.append(f'"{"".join(row)}"' + ("," if i < h - 1 else ""))
    out.append("};")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


# ---------------------------------------------------------------- cursors
#   '#' black, '.' white, ' ' transparent.  '|' only marks a line's end.

HAND = r"""
    ###
   #...#
   #...#
   #...#
   #...#
   #...#
   #...####
   #...#...####
   #...#...#...#
   #...#...#...###
 ###...#...#...#..#
#...#..#...#...#..#
#....#.#...#...#..#
 #....#...........#
  #...............#
  #...............#
   #..............#
   #.............#
    #............#
    #............#
     #..........#
     ############
     #..........#
     ############
"""

CLOSEHAND = r"""
   ### ### ###
  #...#...#...###
  #...#...#...#..#
 ##...#...#...#..#
#..#...........#.#
#...#............#
#....#...........#
 #...............#
  #..............#
  #.............#
   #............#
    #...........#
     ##########
"""

OPENHAND = r"""
            ##
           #..#
       ##  #..#  ##
      #..# #..# #..#
      #..# #..# #..#  ##
      #..# #..# #..# #..#
      #..# #..# #..# #..#
      #..# #..# #..# #..#
 ##   #..# #..# #..# #..#
#..#  #..# #..# #..# #..#
#...# #..# #..# #..# #..#
 #...##..# #..# #..# #..#
  #...#..###..###..###..#
   #...#................#
    #...................#
     #..................#
      #.................#
      #................#
       #...............#
       #..............#
        #.............#
        #.............#
        ###############
"""


def stick(direction: str) -> tuple[list[list[str]], tuple[int, int]]:
    """A one-pixel line running from the hot spot outward to the picture's
    edge, and a small solid wedge on the other side pointing at the hot spot.
    All four are the same picture turned; the hot spot sits 4 pixels in from
    the edge that the wedge faces (mirrored about the picture's middle line)."""
    size = 32
    # Draw "leftstick": hot spot (28, 15), line to the left edge.
    g = blank(size, size)
    hx, hy = 28, 15
    for x in range(0, hx + 1):
        g[hy][x] = "#"
    for i, x in enumerate(range(hx + 1, hx + 4)):      # wedge 3, 5, 7 high
        for y in range(hy - 1 - i, hy + 2 + i):
            g[y][x] = "#"
    halo(g)
    # Turn it.  Mirroring about x = 16 (not 15.5) keeps the hot spot 4 px
    # from the wedge-side edge, as with leftstick; the column that falls off
    # the right edge comes back as the wedge's white rim on the left.
    def mirror_x(grid):
        out = blank(size, size)
        for y in range(size):
            for x in range(size):
                mx = 32 - x
                if 0 <= mx < size:
                    out[y][x] = grid[y][mx]
        return out

    def transpose(grid):
        return [[grid[x][y] for x in range(size)] for y in range(size)]

    if direction == "left":
        return g, (hx, hy)
    if direction == "right":
        r = mirror_x(g)
        halo(r)
        return r, (32 - hx, hy)
    if direction == "top":
        return transpose(g), (hy, hx)
    if direction == "bottom":
        r = mirror_x(g)
        halo(r)
        return transpose(r), (hy, 32 - hx)
    raise ValueError(direction)


def cursors() -> dict[str, tuple[list[list[str]], tuple[int, int]]]:
    out = {
        "hand": (place(HAND, 32, 32, dx=0, dy=0), (5, 0)),
        "closehand": (place(CLOSEHAND, 32, 32, dx=6, dy=9), (15, 15)),
        "openhand": (place(OPENHAND, 32, 32, dx=3, dy=4), (15, 15)),
    }
    for d in ("left", "right", "top", "bottom"):
        out[d + "stick"] = stick(d)
    return out


# ---------------------------------------------------------------- glyphs
#   '#' black, '+' dark grey (softens diagonals), '.' transparent.

GLYPH_PALETTE = {" ": NONE, "#": BLACK, "+": "#606060"}

GLYPHS = {
    "vertical": r"""
................|
................|
.......##.......|
......####......|
.....######.....|
....########....|
................|
................|
................|
................|
....########....|
.....######.....|
......####......|
.......##.......|
................|
................|
""",
    "horizontal": r"""
................|
................|
................|
................|
.....#....#.....|
....##....##....|
...###....###...|
..####....####..|
..####....####..|
...###....###...|
....##....##....|
.....#....#.....|
................|
................|
................|
................|
""",
    "p2p": r"""
................|
................|
...........####.|
...........#..#.|
...........#..#.|
..........+####.|
.........+#+....|
........+#+.....|
.......+#+......|
......+#+.......|
.....+#+........|
.####+..........|
.#..#...........|
.#..#...........|
.####...........|
................|
""",
    "options": r"""
###############.|
#.............#.|
#.............#.|
#....#........#.|
#....##.......#.|
#....###......#.|
#....####.....#.|
#....#####....#.|
#....####.....#.|
#....###......#.|
#....##.......#.|
#....#........#.|
#.............#.|
#.............#.|
###############.|
................|
""",
    "mini": r"""
................|
................|
................|
................|
................|
................|
................|
................|
................|
................|
................|
....########....|
....########....|
................|
................|
................|
""",
    "close": r"""
................|
................|
................|
...##......##...|
...###....###...|
....###..###....|
.....######.....|
......####......|
......####......|
.....######.....|
....###..###....|
...###....###...|
...##......##...|
................|
................|
................|
""",
}


def glyph_grid(art: str) -> list[list[str]]:
    rows = [line.rstrip("|").replace(".", " ") for line in art.strip("\n").split("\n")]
    if len(rows) != 16 or any(len(r) != 16 for r in rows):
        raise ValueError("glyph art must be 16 x 16")
    return [list(r) for r in rows]


# ---------------------------------------------------------------- icon

ICON_PALETTE = {
    " ": NONE,
    "o": "#6B5200",   # ruler outline
    "y": "#FFD23F",   # ruler body
    "l": "#FFEC9E",   # light upper edge
    "t": "#3B2F00",   # ticks
    "s": "#B8B8B8",   # drop shadow
}


def icon() -> list[list[str]]:
    """A yellow ruler lying diagonally (lower left to upper right), ticks
    along its lower edge, with a grey shadow below it."""
    size = 32
    # s = x + y runs across the ruler, d = x - y along it.
    s_lo, s_hi = 24, 37          # across
    d_lo, d_hi = -22, 22         # along

    def inside(x, y, off=0):
        s, d = x + y - off, x - y
        return s_lo <= s <= s_hi and d_lo <= d <= d_hi

    g = blank(size, size)
    for y in range(size):
        for x in range(size):
            if inside(x, y):
                g[y][x] = "y"
            elif inside(x, y, off=2):
                g[y][x] = "s"
    for y in range(size):
        for x in range(size):
            if g[y][x] != "y":
                continue
            edge = any(not inside(nx, ny) for nx, ny in
                       ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))
            if edge:
                g[y][x] = "o"
            elif x + y <= s_lo + 2:
                g[y][x] = "l"
    # Ticks: one-pixel diagonal strokes across the ruler (d held still),
    # reaching in from the lower edge; long and short in turn.
    lengths = (9, 5)
    for n, d in enumerate(range(d_lo + 4, d_hi - 3, 4)):
        length = lengths[n % len(lengths)]
        for y in range(size):
            for x in range(size):
                if x - y == d and s_hi - length <= x + y and g[y][x] in "yl":
                    g[y][x] = "t"
    return g


# ---------------------------------------------------------------- main

def main() -> int:
    written = []
    for name, (grid, hot) in cursors().items():
        if len(grid) != 32 or any(len(r) != 32 for r in grid):
            raise ValueError(f"{name}: not 32 x 32")
        if grid[hot[1]][hot[0]] == " ":
            raise ValueError(f"{name}: hot spot {hot} is on a transparent pixel")
        path = os.path.join(HERE, "cursors", name + ".xpm")
        write_xpm(path, grid, CURSOR_PALETTE, hot)
        written.append("cursors/" + name + ".xpm")
    for name, art in GLYPHS.items():
        path = os.path.join(HERE, "glyphs", name + ".xpm")
        write_xpm(path, glyph_grid(art), GLYPH_PALETTE)
        written.append("glyphs/" + name + ".xpm")
    write_xpm(os.path.join(HERE, "icon.xpm"), icon(), ICON_PALETTE)
    written.append("icon.xpm")

    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '    <qresource prefix="/">']
    qrc += [f"        <file>{p}</file>" for p in written]
    qrc += ["    </qresource>", "</RCC>"]
    with open(os.path.join(HERE, "resources.qrc"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(qrc) + "\n")
    for p in written + ["resources.qrc"]:
        print(p)
    return 0


if __name__ == "__main__":
    sys.exit(main())
