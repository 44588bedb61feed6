#!/usr/bin/env python3
"""Montage of the whole colouring book on one sheet, for a reviewer's eye.

Writes one PNG with three sections: every picture as a thumbnail in catalogue
order (numbered as the catalogue numbers them), every sticker on a card, and
every pattern tiled two by two at half size so that a seam would show. The
order comes from the PICTURES, STICKERS and PATTERNS lists in
tools/make-scenes; a built PNG missing from its list is shown at the end of
its section, marked "unlisted", and a listed name without a PNG
is reported.

The sheet is an SVG that embeds the PNGs, rendered by rsvg-convert, so the
standard library is enough. The output is for looking at, not for shipping.

Usage: montage.py OUT.png [--root DIR] [--only NAME...]
  --only keeps just the named pictures, stickers and patterns (a quick look at
  a batch of new work).
"""
import argparse
import ast
import base64
import pathlib
import re
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

PAGE_W = 1860
MARGIN = 30
GAP = 12
LABEL_H = 26
INK = "#4A3F6B"


def catalogue_lists(make_scenes):
    """The three name lists of the catalogue, parsed from the scene script without running it."""
    text = make_scenes.read_text(encoding="utf-8")
    lists = {}
    for key in ("PICTURES", "STICKERS", "PATTERNS"):
        m = re.search(rf"^{key} = (\[.*?\])", text, re.S | re.M)
        lists[key] = ast.literal_eval(m.group(1)) if m else []
    return lists


def data_uri(path):
    return "data:image/png;base64," + base64.b64encode(path.read_bytes()).decode("ascii")


def ordered(folder, listed, only, problems, kind):
    """(label, path, listed?) for every PNG in the folder, in catalogue order first."""
    built = {p.stem: p for p in sorted(folder.glob("*.png"))}
    out = []
    for i, name in enumerate(listed):
        if name not in built:
            problems.append(f"{kind} {name} is in the catalogue but {folder}/{name}.png is missing")
            continue
        out.append((f"{i}  {name}", built.pop(name), True))
    out += [(f"{name} (unlisted)", path, False) for name, path in built.items()]
    if only:
        out = [e for e in out if e[1].stem in only]
    return out


class Sheet:
    def __init__(self):
        self.parts = []
        self.y = MARGIN

    def heading(self, text):
        self.y += 10
        self.parts.append(f'<text x="{MARGIN}" y="{self.y + 30}" font-family="DejaVu Sans" font-size="30" '
                          f'font-weight="bold" fill="{INK}">{escape(text)}</text>')
        self.y += 50

    def grid(self, entries, cell_w, cell_h, draw):
        cols = max(1, (PAGE_W - 2 * MARGIN + GAP) // (cell_w + GAP))
        for k, (label, path, listed) in enumerate(entries):
            x = MARGIN + (k % cols) * (cell_w + GAP)
            y = self.y + (k // cols) * (cell_h + LABEL_H + GAP)
            self.parts.append(draw(x, y, path, k))
            colour = INK if listed else "#D1343A"
            self.parts.append(f'<text x="{x + 4}" y="{y + cell_h + 19}" font-family="DejaVu Sans" font-size="16" '
                              f'fill="{colour}">{escape(label)}</text>')
        rows = (len(entries) + cols - 1) // cols
        self.y += rows * (cell_h + LABEL_H + GAP)

    def svg(self):
        h = self.y + MARGIN
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{PAGE_W}" height="{h}" viewBox="0 0 {PAGE_W} {h}">\n'
                f'<rect width="{PAGE_W}" height="{h}" fill="#FFF4E8"/>\n' + "\n".join(self.parts) + "\n</svg>\n")


def picture(x, y, path, _):
    w, h = 216, 300
    return (f'<rect x="{x - 1}" y="{y - 1}" width="{w + 2}" height="{h + 2}" fill="#FFFFFF" stroke="#C9C0DD" stroke-width="2"/>'
            f'<image x="{x}" y="{y}" width="{w}" height="{h}" xlink:href="{data_uri(path)}"/>')


def sticker(x, y, path, _):
    s = 160
    return (f'<rect x="{x}" y="{y}" width="{s}" height="{s}" rx="16" fill="#E8E2F4"/>'
            f'<image x="{x + 8}" y="{y + 8}" width="{s - 16}" height="{s - 16}" xlink:href="{data_uri(path)}"/>')


def pattern(x, y, path, k):
    s = 256  # two by two tiles at half size
    return (f'<defs><pattern id="p{k}" patternUnits="userSpaceOnUse" x="{x}" y="{y}" width="128" height="128">'
            f'<image width="128" height="128" xlink:href="{data_uri(path)}"/></pattern></defs>'
            f'<rect x="{x}" y="{y}" width="{s}" height="{s}" fill="url(#p{k})" stroke="#C9C0DD" stroke-width="2"/>')


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parents[2]))
    ap.add_argument("--only", nargs="*", default=[])
    args = ap.parse_args()
    root = pathlib.Path(args.root)
    lists = catalogue_lists(root / "tools" / "make-scenes")
    problems = []
    only = set(args.only)
    sheet = Sheet()
    sections = [
        ("Pictures", "pictures", "PICTURES", 216, 300, picture),
        ("Stickers", "stickers", "STICKERS", 160, 160, sticker),
        ("Patterns (2 x 2 tiles at half size)", "patterns", "PATTERNS", 256, 256, pattern),
    ]
    for title, folder, key, w, h, draw in sections:
        entries = ordered(root / "assets" / folder, lists[key], only, problems, folder)
        if not entries:
            continue
        sheet.heading(f"{title}: {len(entries)}")
        sheet.grid(entries, w, h, draw)
    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "montage.svg"
        src.write_text(sheet.svg(), encoding="utf-8")
        subprocess.run(["rsvg-convert", str(src), "-o", str(out)], check=True)
    print(f"montage: {out}")
    for p in problems:
        print(f"montage: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
