#!/usr/bin/env python3
"""Merges the size and compare lines of several benchmark runs.

Reads the output files named on the command line, takes for every name the
median over the runs (of the byte count, of ours and of peer), and prints the
size lines, the goals with whether each was reached, and last the compare
lines, ratio = median ours / median peer:

  compare <name> ours=<ms> peer=<ms> ratio=<ours/peer>
"""
import re
import statistics
import sys

COMPARE = re.compile(r"^compare (\S+) ours=([0-9.eE+-]+) peer=([0-9.eE+-]+) ratio=")
MISSING = re.compile(r"^compare (\S+) missing")
SIZE = re.compile(r"^size (\S+) bytes=([0-9.]+)")
# The console table leaves colour codes in front of the next line.
ANSI = re.compile(r"\x1b\[[0-9;]*m")

# name: (what is held to the goal, limit). "ratio" is ours/peer, "ours" the
# time in ms; size ratios divide two size lines.
GOALS = [
    ("fill_fullpage_1080_vs_opencv", "ratio", 0.4),
    ("fill_fullpage_1080_vs_memcpy", "ratio", 2.0),
    ("fill_fullpage_2160_vs_opencv", "ours", 3.0),
    ("touch_down_1080", "ours", 4.0),
    ("stroke_fill_mode_vs_copy", "ratio", 3.0),
    ("finish_vs_libpng6", "ratio", 0.15),
    ("valide_1080_vs_libpng6", "ratio", 0.15),
    ("size:png_ours/png_libpng6", "size", 1.15),
    ("base64_encode_vs_sodium", "ratio", 1 / 7),
    ("base64_decode_vs_sodium", "ratio", 1 / 7),
    ("catalogue_start_30_vs_libpng", "ours", 150.0),
]


def main(paths):
    compares, sizes, missing = {}, {}, []
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = ANSI.sub("", line).strip()
                if m := COMPARE.match(line):
                    compares.setdefault(m[1], []).append((float(m[2]), float(m[3])))
                elif m := MISSING.match(line):
                    if m[1] not in missing:
                        missing.append(m[1])
                elif m := SIZE.match(line):
                    sizes.setdefault(m[1], []).append(float(m[2]))

    size = {name: statistics.median(v) for name, v in sizes.items()}
    merged = {}
    for name, runs in compares.items():
        ours = statistics.median(r[0] for r in runs)
        peer = statistics.median(r[1] for r in runs)
        merged[name] = (ours, peer, ours / peer if peer > 0 else float("inf"), len(runs))

    for name, bytes_ in size.items():
        print(f"size {name} bytes={bytes_:.0f}")
    for name, kind, limit in GOALS:
        if kind == "size":
            a, b = name[5:].split("/")
            if a not in size or b not in size:
                continue
            value, shown = size[a] / size[b], f"bytes ratio {size[a] / size[b]:.3f}"
        elif name in merged:
            ours, _, ratio, _ = merged[name]
            value = ratio if kind == "ratio" else ours
            shown = f"ratio {ratio:.3f}" if kind == "ratio" else f"{ours:.3f} ms"
        else:
            continue
        want = f"<= {limit:.3f}" if kind != "ours" else f"<= {limit:g} ms"
        print(f"goal {name}: {shown} (want {want}) {'reached' if value <= limit else 'MISSED'}")
    for name in missing:
        if name not in merged:
            print(f"compare {name} missing")
    for name, (ours, peer, ratio, _) in merged.items():
        print(f"compare {name} ours={ours:.4f} peer={peer:.4f} ratio={ratio:.3f}")


if __name__ == "__main__":
    main(sys.argv[1:])
