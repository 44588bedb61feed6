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

# One goal per row of the speed table, then the older goals of the codecs
# and the fill. A goal holds one or more conditions, each on a compare line
# (or a ratio of two size lines): "ratio" is ours/peer, "ours" the first
# figure (ms unless the line says otherwise), "bytes" a size line's own
# figure in MB. A goal is reached when every condition holds.
#   (goal name, [(what, compare line, kind, limit, unit)])
GOALS = [
    ("idle", [
        ("CPU at rest", "idle_paint_screen_cpu_vs_one_core", "ratio", 0.02, "of one core"),
        ("draws of a changing frame", "idle_changing_ui_draws_vs_elements", "ours", 12, "draws"),
    ]),
    ("idle_screens", [
        (f"{what} at rest", f"idle_screens_{name}_cpu_vs_one_core", "ratio", 0.02, "of one core")
        for what, name in [("main menu", "menu"), ("settings drawer", "settings"), ("more games", "more_games"),
                           ("catalogue", "catalogue"), ("paint screen", "paint"), ("finish panel", "finish")]
    ]),
    ("full_target", [
        ("copy from a target", "full_target_copy_1080_vs_blit", "ratio", 1.5, "x the blit"),
        ("copy from a texture", "full_target_copy_1080_from_texture_vs_blit", "ratio", 1.5, "x the blit"),
    ]),
    ("touch_down", [
        ("brush touch-down", "touch_down_brush_vs_blit", "ours", 4.0, "ms"),
        ("its frame", "touch_down_brush_frame_vs_blit", "ours", 16.0, "ms"),
        ("fill-tap frame", "touch_down_fill_tap_frame_vs_blit", "ours", 16.0, "ms"),
    ]),
    ("touch_rapid", [
        ("slowest of ten touch-downs 0.1 s apart", "touch_rapid_down_vs_blit", "ours", 4.0, "ms"),
        ("its frame", "touch_rapid_frame_vs_blit", "ours", 16.0, "ms"),
    ]),
    ("fill_2160", [
        ("full-page fill", "fill_fullpage_2160_vs_memcpy", "ours", 3.0, "ms"),
    ]),
    ("fill_mode_drag", [
        ("segment", "fill_mode_drag_segment_vs_blit", "ratio", 2.0, "x the blit"),
    ]),
    ("finish", [
        ("main loop held", "finish_main_loop_vs_libpng6", "ours", 1000 / 60, "ms"),
        ("durable", "finish_durable_vs_libpng6", "ratio", 0.15, "x libpng 6"),
    ]),
    # The catalogue's time also holds its first frames (the grid built and
    # laid out); the peer makes only the same thumbnails.
    ("finish_two_cores", [
        ("main loop held on 2 processors", "finish_main_loop_vs_libpng6_2_cores", "ours", 1000 / 60, "ms"),
        ("durable on 2 processors", "finish_durable_vs_libpng6_written_2_cores", "ratio", 0.15,
         "x libpng 6 writing and syncing its file"),
    ]),
    ("finish_four_cores", [
        ("main loop held on 4 processors", "finish_main_loop_vs_libpng6_4_cores", "ours", 1000 / 60, "ms"),
        ("durable on 4 processors", "finish_durable_vs_libpng6_written_4_cores", "ratio", 0.15,
         "x libpng 6 writing and syncing its file"),
    ]),
    ("finish_all_cores_written", [
        ("durable", "finish_durable_vs_libpng6_written", "ratio", 0.15, "x libpng 6 writing and syncing its file"),
    ]),
    ("catalogue_start", [
        ("thumbnails shown", "catalogue_start_30_vs_libpng", "ours", 150.0, "ms"),
        ("against libpng making the same thumbnails", "catalogue_start_30_vs_libpng_same_thumbnails", "ratio", 2.0,
         "x"),
    ]),
    ("startup", [
        ("warm", "startup_main_warm_vs_reading_assets", "ours", 200.0, "ms"),
        ("cold", "startup_main_cold_vs_reading_assets", "ours", 500.0, "ms"),
    ]),
    ("resident", [
        ("idle paint screen", "resident_paint_idle_vs_budget", "ratio", 1.0, "x the budget"),
        ("after ten finishes", "resident_ten_finishes_vs_budget", "ratio", 1.0, "x the budget"),
    ]),
    ("timelapse", [
        ("film bytes", "size:timelapse_ours/timelapse_full_frames", "size", 0.25, "x full frames"),
        ("main loop held", "timelapse_main_loop_vs_full_frame_encode", "ours", 1000 / 60, "ms"),
    ]),
    # The web version in headless Chromium (bench/web/run). Its first menu
    # is held to the desktop app's own start on the same machine: most of
    # either is the splash's pauses and the menu's entrance, the same in both
    # by design, and the browser's share (fetching, compiling the program,
    # reading the stored work) should add at most half again.
    ("web_first_menu", [
        ("first tappable menu", "web_first_menu_vs_desktop", "ratio", 1.5, "x the desktop's"),
    ]),
    ("web_fill_1080", [
        ("full-page fill", "web_fill_fullpage_1080_vs_native", "ratio", 2.0, "x native"),
    ]),
    ("web_download", [
        ("code before the menu", "size:web_download_code", "bytes", 3.0, "MB"),
    ]),
    ("fill_fullpage_1080_vs_opencv", [("", "fill_fullpage_1080_vs_opencv", "ratio", 0.4, "")]),
    ("fill_fullpage_1080_vs_memcpy", [("", "fill_fullpage_1080_vs_memcpy", "ratio", 2.0, "")]),
    ("png_size_vs_libpng6", [("", "size:png_ours/png_libpng6", "size", 1.15, "")]),
    ("base64_encode_vs_sodium", [("", "base64_encode_vs_sodium", "ratio", 1 / 7, "")]),
    ("base64_decode_vs_sodium", [("", "base64_decode_vs_sodium", "ratio", 1 / 7, "")]),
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
    for goal, conditions in GOALS:
        parts, reached, measured = [], True, 0
        for what, line, kind, limit, unit in conditions:
            label = f"{what} " if what else ""
            if kind == "bytes":
                if line[5:] not in size:
                    parts.append(f"{label}not measured ({line[5:]})")
                    reached = False
                    continue
                value = size[line[5:]] / 1e6
                shown = f"{value:.3f}"
            elif kind == "size":
                a, b = line[5:].split("/")
                if a not in size or b not in size:
                    parts.append(f"{label}not measured")
                    reached = False
                    continue
                value = size[a] / size[b]
                shown = f"bytes ratio {value:.3f}"
            elif line in merged:
                ours, _, ratio, _ = merged[line]
                value = ratio if kind == "ratio" else ours
                shown = f"{value:.3f}" if kind == "ratio" else f"{value:.3f}"
            else:
                parts.append(f"{label}not measured ({line})")
                reached = False
                continue
            measured += 1
            unit_text = f" {unit}" if unit else ""
            parts.append(f"{label}{shown}{unit_text} (want <= {limit:.3g}{unit_text})")
            reached = reached and value <= limit
        print(f"goal {goal}: {'; '.join(parts)} {'reached' if reached and measured else 'MISSED'}")
    for name in missing:
        if name not in merged:
            print(f"compare {name} missing")
    for name, (ours, peer, ratio, _) in merged.items():
        print(f"compare {name} ours={ours:.4f} peer={peer:.4f} ratio={ratio:.3f}")


if __name__ == "__main__":
    main(sys.argv[1:])
