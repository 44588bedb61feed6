#!/usr/bin/env python3
"""Prints SVG path data for shapes that are tedious to write by hand.

  shapes.py star CX CY R r [N]           a star with N points (default 5), one point up
  shapes.py flower CX CY R N [BULGE]     a scalloped flower outline: N petals whose
                                         notches lie on radius R; BULGE scales the petal arcs
  shapes.py spokes CX CY R0 R1 N [ROT]   N straight lines from radius R0 to R1 (petal
                                         dividers, sun rays), starting at angle ROT degrees

Used while drawing the SVG sources under assets/; the sources hold the result.
"""
import math
import sys


def pt(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def star(cx, cy, R, r, n=5):
    pts = [pt(cx, cy, R if i % 2 == 0 else r, -90 + i * 180 / n) for i in range(2 * n)]
    return "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"


def flower(cx, cy, R, n, bulge=1.15):
    rp = R * math.sin(math.pi / n) * bulge
    pts = [pt(cx, cy, R, -90 + 180 / n + i * 360 / n) for i in range(n + 1)]
    d = f"M {pts[0][0]:.1f} {pts[0][1]:.1f}"
    for x, y in pts[1:]:
        d += f" A {rp:.1f} {rp:.1f} 0 1 1 {x:.1f} {y:.1f}"
    return d + " Z"


def spokes(cx, cy, r0, r1, n, rot=-90):
    out = []
    for i in range(n):
        a = rot + i * 360 / n
        x0, y0 = pt(cx, cy, r0, a)
        x1, y1 = pt(cx, cy, r1, a)
        out.append(f"M {x0:.1f} {y0:.1f} L {x1:.1f} {y1:.1f}")
    return " ".join(out)


if __name__ == "__main__":
    kind, *nums = sys.argv[1:]
    vals = [float(v) for v in nums]
    if kind == "star":
        print(star(*vals[:4], int(vals[4]) if len(vals) > 4 else 5))
    elif kind == "flower":
        print(flower(vals[0], vals[1], vals[2], int(vals[3]), *(vals[4:5])))
    elif kind == "spokes":
        print(spokes(vals[0], vals[1], vals[2], vals[3], int(vals[4]), *(vals[5:6])))
    else:
        sys.exit(__doc__)
