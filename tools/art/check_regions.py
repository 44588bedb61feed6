#!/usr/bin/env python3
"""Region checker for colouring line art.

A tap in the app fills the 4-connected region of non-outline pixels around
the touched pixel; a pixel is outline when all of red, green and blue are
below the darkness threshold (and, here, also when it is fully transparent).
This script labels those regions in each picture and fails when:

  * a region is too small to hit with a finger (area below --min-area, or no
    (2*--min-radius+1)-pixel square fits inside it), or
  * two probe points of the picture fall into the same region (a leak), or a
    probe lands on an outline pixel, or
  * a stricter or looser threshold gives a different number of regions (an
    outline that only seals thanks to grey anti-aliasing pixels), or
  * part of an outline is thinner than --min-outline pixels: a disc of that
    diameter is slid through the pixels that are at least half covered by
    outline (grey below 128), and any run of outline that it
    cannot reach (more than a few pixels where lines meet at a sharp angle) is
    too thin to see or to trust as a wall.

Probe points live in the picture's SVG source as comments:
    <!-- probe NAME X Y -->
in picture pixels (origin top left).

Standard library only: PNG is decoded with zlib.
"""
import argparse
import re
import sys
import zlib


def read_png(path):
    """Returns (width, height, channels, rows) with rows a list of bytes, 8-bit samples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    idat = []
    width = height = depth = ctype = interlace = None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width = int.from_bytes(body[0:4], "big")
            height = int.from_bytes(body[4:8], "big")
            depth, ctype, interlace = body[8], body[9], body[12]
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if depth != 8 or interlace != 0 or ctype not in (0, 2, 4, 6):
        raise ValueError(f"{path}: unsupported PNG (depth {depth}, colour type {ctype}, interlace {interlace})")
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows = []
    prev = bytearray(stride)
    bpp = channels
    p = 0
    for _ in range(height):
        ftype = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if ftype == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ftype == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif ftype == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                pa = abs(b - c)
                pb = abs(a - c)
                pc = abs(a + b - 2 * c)
                if pa <= pb and pa <= pc:
                    pr = a
                elif pb <= pc:
                    pr = b
                else:
                    pr = c
                line[i] = (line[i] + pr) & 255
        elif ftype != 0:
            raise ValueError(f"{path}: bad filter type {ftype}")
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def fillable_rows(width, height, channels, rows, threshold):
    """Each row as an int bitset, bit (width-1-x) set when pixel x is fillable."""
    light = bytes((ord("1") if v >= threshold else ord("0")) for v in range(256))
    opaque = bytes((ord("0") if v == 0 else ord("1")) for v in range(256))
    out = []
    for row in rows:
        if channels in (1, 2):
            bits = int(row[0::channels].translate(light), 2)
        else:
            bits = (int(row[0::channels].translate(light), 2)
                    | int(row[1::channels].translate(light), 2)
                    | int(row[2::channels].translate(light), 2))
        if channels in (2, 4):
            bits &= int(row[channels - 1::channels].translate(opaque), 2)
        out.append(bits)
    return out


RUN = re.compile("1+")


def label(width, masks):
    """Labels 4-connected regions. Returns (runs, root_of_run) with runs as (x0, x1, y)."""
    runs = []
    row_runs = []
    for y, bits in enumerate(masks):
        s = format(bits, f"0{width}b")
        these = []
        for m in RUN.finditer(s):
            these.append(len(runs))
            runs.append((m.start(), m.end() - 1, y))
        row_runs.append(these)
    parent = list(range(len(runs)))

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for y in range(1, len(masks)):
        above, here = row_runs[y - 1], row_runs[y]
        i = j = 0
        while i < len(above) and j < len(here):
            a0, a1, _ = runs[above[i]]
            b0, b1, _ = runs[here[j]]
            if a1 >= b0 and b1 >= a0:
                ra, rb = find(above[i]), find(here[j])
                if ra != rb:
                    parent[max(ra, rb)] = min(ra, rb)
            if a1 < b1:
                i += 1
            else:
                j += 1
    roots = [find(i) for i in range(len(runs))]
    return runs, roots, row_runs


def erode(width, masks, r):
    """Square erosion of radius r; pixels beyond the picture count as outline."""
    full = (1 << width) - 1
    horiz = []
    for bits in masks:
        e = bits
        for s in range(1, r + 1):
            e &= (bits >> s) & ((bits << s) & full)
        horiz.append(e)
    h = len(masks)
    out = []
    for y in range(h):
        if y < r or y >= h - r:
            out.append(0)
            continue
        e = horiz[y]
        for s in range(1, r + 1):
            e &= horiz[y - s] & horiz[y + s]
        out.append(e)
    return out


def analyse(width, height, masks, min_radius):
    runs, roots, row_runs = label(width, masks)
    area = {}
    for (x0, x1, _), root in zip(runs, roots):
        area[root] = area.get(root, 0) + x1 - x0 + 1
    roomy = set()
    if min_radius > 0:
        eroded = erode(width, masks, min_radius)
        for (x0, x1, y), root in zip(runs, roots):
            if root in roomy:
                continue
            span = ((1 << (x1 - x0 + 1)) - 1) << (width - 1 - x1)
            if eroded[y] & span:
                roomy.add(root)
    else:
        roomy = set(area)

    def region_at(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return None
        for k in row_runs[y]:
            x0, x1, _ = runs[k]
            if x0 <= x <= x1:
                return roots[k]
        return None

    return area, roomy, region_at, runs, roots


# Offsets of a disc of diameter d centred between pixels, so even sizes work:
# d=4 gives a 4x4 block without its corners. It fits inside a 4 px line at any slope.
def disc(d):
    c = (d - 1) / 2
    r2 = (d / 2) ** 2
    return [(x, y) for y in range(d) for x in range(d) if (x - c) ** 2 + (y - c) ** 2 <= r2 + 0.01]


def thin_outline(width, height, masks, d):
    """Outline pixels not covered by any placement of the disc inside the outline.

    Returns (count, largest 8-connected cluster, a pixel of that cluster). Pixels beyond
    the picture count as outline, so a frame line along the border is not flagged."""
    full = (1 << width) - 1
    dark = [full & ~m for m in masks]
    pad = full
    offs = disc(d)

    def shifted(rows, dx, dy):
        out = []
        for y in range(height):
            sy = y + dy
            row = rows[sy] if 0 <= sy < height else pad
            if dx > 0:
                row = ((row << dx) | ((1 << dx) - 1)) & full
            elif dx < 0:
                row = (row >> -dx) | (full ^ (full >> -dx))
            out.append(row)
        return out

    eroded = [full] * height
    for dx, dy in offs:
        sh = shifted(dark, dx, dy)
        eroded = [a & b for a, b in zip(eroded, sh)]
    opened = [0] * height
    for dx, dy in offs:
        sh = shifted(eroded, -dx, -dy)
        opened = [a | (b & full) for a, b in zip(opened, sh)]
    thin = [a & ~b for a, b in zip(dark, opened)]
    count = sum(bin(r).count("1") for r in thin)
    if count == 0:
        return 0, 0, None
    seen = set()
    best, where = 0, None
    for y in range(height):
        r = thin[y]
        while r:
            i = r.bit_length() - 1
            r &= ~(1 << i)
            x = width - 1 - i
            if (x, y) in seen:
                continue
            stack, size = [(x, y)], 0
            seen.add((x, y))
            while stack:
                px, py = stack.pop()
                size += 1
                for qy in (py - 1, py, py + 1):
                    if not 0 <= qy < height:
                        continue
                    for qx in (px - 1, px, px + 1):
                        if 0 <= qx < width and (qx, qy) not in seen and (thin[qy] >> (width - 1 - qx)) & 1:
                            seen.add((qx, qy))
                            stack.append((qx, qy))
            if size > best:
                best, where = size, (x, y)
    return count, best, where


PROBE = re.compile(r"<!--\s*probe\s+(\S+)\s+(\d+)\s+(\d+)\s*-->")


def check(png, svg, threshold, extra_thresholds, min_area, min_radius, min_outline, verbose):
    width, height, channels, rows = read_png(png)
    probes = []
    if svg:
        with open(svg, encoding="utf-8") as f:
            probes = [(m.group(1), int(m.group(2)), int(m.group(3))) for m in PROBE.finditer(f.read())]
    problems = []
    counts = {}
    for t in [threshold] + extra_thresholds:
        masks = fillable_rows(width, height, channels, rows, t)
        area, roomy, region_at, runs, roots = analyse(width, height, masks, min_radius if t == threshold else 0)
        big = [r for r, a in area.items() if a >= min_area]
        counts[t] = len(big)
        if t == threshold:
            small = sorted(area.values())[:5]
            print(f"{png}: {width}x{height}, {len(area)} regions at threshold {t}; smallest areas {small}")
            for root, a in area.items():
                if a < min_area or root not in roomy:
                    k = roots.index(root)
                    x0, x1, y = runs[k]
                    why = f"area {a} < {min_area}" if a < min_area else f"no {2 * min_radius + 1}px square fits"
                    problems.append(f"tiny region near ({x0},{y}): {why}")
        seen = {}
        for name, x, y in probes:
            r = region_at(x, y)
            if r is None:
                problems.append(f"threshold {t}: probe {name} at ({x},{y}) is on an outline pixel")
                continue
            if r in seen:
                problems.append(f"threshold {t}: probe {name} leaks into the region of {seen[r]}")
            else:
                seen[r] = name
            if verbose and t == threshold:
                print(f"  probe {name:<16} region area {area[r]}")
    if min_outline > 0:
        # Mid grey: a pixel counts as outline when the line covers at least half of it,
        # so a line of width w is about w pixels across wherever it falls on the grid.
        masks = fillable_rows(width, height, channels, rows, 128)
        count, largest, where = thin_outline(width, height, masks, min_outline)
        print(f"  outline thinner than {min_outline}px: {count} pixels, largest cluster {largest}")
        if largest > 24:
            problems.append(f"outline thinner than {min_outline}px near {where} ({largest} pixels)")
    if len(set(counts.values())) > 1:
        problems.append(f"region count depends on the threshold: {counts}")
    if probes:
        print(f"  {len(probes)} probes checked in separate regions")
    for p in problems:
        print(f"  FAIL {p}")
    return not problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("pngs", nargs="+", help="pictures to check")
    ap.add_argument("--src", help="folder of the SVG sources (probes are read from <src>/<name>.svg)")
    ap.add_argument("--threshold", type=int, default=153, help="darkness threshold, 0..255 (default 153)")
    ap.add_argument("--also", type=int, nargs="*", default=[64, 220],
                    help="other thresholds that must give the same region count")
    ap.add_argument("--min-area", type=int, default=400, help="smallest allowed region area in pixels")
    ap.add_argument("--min-radius", type=int, default=8,
                    help="a square of side 2r+1 must fit inside every region")
    ap.add_argument("--min-outline", type=int, default=4,
                    help="thinnest allowed outline in pixels (0 skips the check)")
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()
    ok = True
    for png in args.pngs:
        svg = None
        if args.src:
            name = re.sub(r"\.png$", "", png.rsplit("/", 1)[-1])
            svg = f"{args.src}/{name}.svg"
        ok = check(png, svg, args.threshold, args.also, args.min_area, args.min_radius, args.min_outline, args.verbose) and ok
    print("all pictures pass" if ok else "region check FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
