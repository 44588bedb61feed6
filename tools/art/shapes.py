#!/usr/bin/env python3
"""Prints SVG path data for shapes that are tedious to write by hand.

  shapes.py star CX CY R r [N]           a star with N points (default 5), one point up
  shapes.py flower CX CY R N [BULGE]     a scalloped flower outline: N petals whose
                                         notches lie on radius R; BULGE scales the petal arcs
  shapes.py spokes CX CY R0 R1 N [ROT]   N straight lines from radius R0 to R1 (petal
                                         dividers, sun rays), starting at angle ROT degrees
  shapes.py fluff CX CY RX RY N [BULGE]  a scalloped ellipse (wool, clouds of smoke, bushes,
                                         tree crowns): N bumps whose notches lie on the ellipse
  shapes.py polygon CX CY R N [ROT]      a regular N-gon, first corner at angle ROT (default -90)
  shapes.py ring CX CY R N SIZE KIND [ROT]   N copies of a small shape on a circle of radius R
                                         (KIND circle, petal or drop), for mandalas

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


def fluff(cx, cy, rx, ry, n, bulge=1.0):
    pts = [(cx + rx * math.cos(math.radians(-90 + i * 360 / n)), cy + ry * math.sin(math.radians(-90 + i * 360 / n)))
           for i in range(n + 1)]
    d = f"M {pts[0][0]:.1f} {pts[0][1]:.1f}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        r = math.hypot(x1 - x0, y1 - y0) / 2 * bulge
        d += f" A {r:.1f} {r:.1f} 0 0 1 {x1:.1f} {y1:.1f}"
    return d + " Z"


def polygon(cx, cy, r, n, rot=-90):
    pts = [pt(cx, cy, r, rot + i * 360 / n) for i in range(n)]
    return "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"


def ring(cx, cy, r, n, size, kind, rot=-90):
    """A petal is a pointed oval along the radius, SIZE long; a drop is round outside, pointed inside."""
    out = []
    for i in range(n):
        a = rot + i * 360 / n
        x, y = pt(cx, cy, r, a)
        if kind == "circle":
            out.append(f"M {x + size:.1f} {y:.1f} A {size:.1f} {size:.1f} 0 1 1 {x - size:.1f} {y:.1f} "
                       f"A {size:.1f} {size:.1f} 0 1 1 {x + size:.1f} {y:.1f} Z")
        elif kind == "petal":
            x0, y0 = pt(cx, cy, r - size / 2, a)
            x1, y1 = pt(cx, cy, r + size / 2, a)
            w = size * 0.62
            out.append(f"M {x0:.1f} {y0:.1f} A {w:.1f} {w:.1f} 0 0 1 {x1:.1f} {y1:.1f} "
                       f"A {w:.1f} {w:.1f} 0 0 1 {x0:.1f} {y0:.1f} Z")
        elif kind == "drop":
            x0, y0 = pt(cx, cy, r - size / 2, a)
            w = size * 0.35
            lx, ly = pt(x, y, w, a - 90)
            rx_, ry_ = pt(x, y, w, a + 90)
            out.append(f"M {x0:.1f} {y0:.1f} L {lx:.1f} {ly:.1f} A {w:.1f} {w:.1f} 0 0 1 {rx_:.1f} {ry_:.1f} Z")
        else:
            raise SystemExit(f"unknown ring shape {kind}")
    return " ".join(out)


if __name__ == "__main__":
    kind, *nums = sys.argv[1:]
    vals = [float(v) for v in nums if v.lstrip('-').replace('.', '', 1).isdigit()]
    if kind == "star":
        print(star(*vals[:4], int(vals[4]) if len(vals) > 4 else 5))
    elif kind == "flower":
        print(flower(vals[0], vals[1], vals[2], int(vals[3]), *(vals[4:5])))
    elif kind == "spokes":
        print(spokes(vals[0], vals[1], vals[2], vals[3], int(vals[4]), *(vals[5:6])))
    elif kind == "fluff":
        print(fluff(*vals[:4], int(vals[4]), *(vals[5:6])))
    elif kind == "polygon":
        print(polygon(vals[0], vals[1], vals[2], int(vals[3]), *(vals[4:5])))
    elif kind == "ring":
        print(ring(vals[0], vals[1], vals[2], int(vals[3]), vals[4], nums[5], *(vals[5:6])))
    else:
        sys.exit(__doc__)
