#!/usr/bin/env python3
"""Seam checker for pattern tiles.

A tile repeats across the page, so its artwork must be periodic: the picture
seen through a window shifted by half a tile must equal the tile rolled by half
a tile. For each SVG source this renders that shifted window with rsvg-convert,
rolls the committed PNG the same way, and fails when they differ. A shape cut
off at an edge, a band that does not line up, or a background that stops at
the tile's border all show up as a difference along the seam.

The sources draw their background past the tile's edges for this reason.

It also checks that a tile reads at the brush sizes of the paint screen (8 to
48 texels on a 1080-wide page; tiles are laid at their own texel size):
  * no patch of the tile's main colour holds a square wider than two of the
    largest brush's strokes (96 texels), so a stroke of that brush going any
    way meets the pattern within two brush widths instead of laying down a
    plain colour, and
  * the motifs cover between 5% and 95% of the tile, so a stroke shows both
    the motifs and the ground between them.
The plain-square test runs on the tile repeated two by two, so motifs that
cross the edges count.

Usage: check_tiles.py SRC_DIR PNG...   (SRC_DIR/NAME.svg belongs to NAME.png)
Standard library and rsvg-convert; the PNG reader is shared with check_regions.py.
"""
import os
import re
import subprocess
import sys
import tempfile

from check_regions import read_png


def rgba(path):
    w, h, ch, rows = read_png(path)
    if ch not in (3, 4):
        raise ValueError(f"{path}: expected RGB or RGBA")
    out = []
    for row in rows:
        px = [tuple(row[i:i + ch]) + ((255,) if ch == 3 else ()) for i in range(0, w * ch, ch)]
        out.append(px)
    return w, h, out


LARGEST_BRUSH = 48
PLAIN_SQUARE = 2 * LARGEST_BRUSH  # largest allowed side of a square of plain ground
MOTIF_SHARE = (0.05, 0.95)


def plain_ground(w, h, tile):
    """(largest square of the tile's most common colour, share of the other pixels); within 24 a channel counts as the same."""
    counts = {}
    for row in tile:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    main = max(counts, key=counts.get)
    plain = [[max(abs(a - b) for a, b in zip(p, main)) <= 24 for p in row] for row in tile]
    share = 1 - sum(map(sum, plain)) / (w * h)
    best = 0
    prev = [0] * (2 * w + 1)
    for y in range(2 * h):
        cur = [0] * (2 * w + 1)
        row = plain[y % h]
        for x in range(2 * w):
            if row[x % w]:
                v = 1 + min(prev[x], prev[x + 1], cur[x])
                cur[x + 1] = v
                if v > best:
                    best = v
        prev = cur
    return best, share


def check(svg, png):
    w, h, tile = rgba(png)
    dx, dy = w // 2, h // 2
    text = open(svg, encoding="utf-8").read()
    shifted, n = re.subn(r'viewBox="0 0 (\d+) (\d+)"', lambda m: f'viewBox="{dx} {dy} {m.group(1)} {m.group(2)}"', text, count=1)
    if n != 1:
        print(f"{svg}: no viewBox starting at 0 0  FAIL")
        return False
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "shifted.svg")
        out = os.path.join(tmp, "shifted.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(shifted)
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), src, "-o", out], check=True)
        _, _, view = rgba(out)
    worst = total = 0
    for y in range(h):
        for x in range(w):
            a = view[y][x]
            b = tile[(y + dy) % h][(x + dx) % w]
            d = max(abs(p - q) for p, q in zip(a, b))
            worst = max(worst, d)
            total += d
    mean = total / (w * h)
    opaque = all(p[3] == 255 for row in tile for p in row)
    seamless = worst <= 8 and opaque
    plain, share = plain_ground(w, h, tile)
    readable = plain <= PLAIN_SQUARE and MOTIF_SHARE[0] <= share <= MOTIF_SHARE[1]
    print(f"{png}: {w}x{h}, shifted view vs rolled tile: mean difference {mean:.2f}, largest {worst}"
          + ("" if opaque else ", has transparent pixels") + f"; largest plain square {plain} px, motifs {share:.0%}"
          + ("" if seamless else "  FAIL seam")
          + ("" if readable else f"  FAIL not readable at brush sizes (plain square over {PLAIN_SQUARE} px"
                                 f" or motifs outside {MOTIF_SHARE[0]:.0%}..{MOTIF_SHARE[1]:.0%})"))
    return seamless and readable


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    src, pngs = sys.argv[1], sys.argv[2:]
    ok = True
    for png in pngs:
        name = os.path.basename(png)[:-4]
        ok = check(os.path.join(src, name + ".svg"), png) and ok
    print("all tiles seamless and readable" if ok else "tile check FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
