#!/usr/bin/env bash
# Hostile stroke logs in the real app: picture 0 is filled and finished
# once; its record then becomes a draft whose strokes chunk holds a log
# made here (the page's own pixels, a newer stamp). Opening and finishing
# the picture must refuse each hostile log with its log id and leave the
# timelapse buttons hidden (tapping Replay fails as "not on screen"); a
# log of ordinary painting replays and the buttons come back.
set -u
app=$(realpath "$1")
work=${TINTORA_E2E_KEEP:-$(mktemp -d)}
[[ -n ${TINTORA_E2E_KEEP:-} ]] && { rm -rf "$work"; mkdir -p "$work"; }
[[ -n ${TINTORA_E2E_KEEP:-} ]] || trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0
replay=@Canvas/SharePanel/Card/Timelapse/Replay

run() {  # run DATA SCRIPT: headless on the data folder, output in SCRIPT.log
  (cd "$work" && HOME="$work/home" "$app" --headless --window 540x960 --fixed-dt 0.016 --data-dir "$work/$1" \
    --script "$work/$2") >"$work/$2.log" 2>&1
}
{
  printf 'wait-for @Canvas/MainPanel/Play\ntap @Canvas/MainPanel/Play\nwait-for %s\ntap %s\n' "$item" "$item"
  printf 'wait-for @Canvas/PaintPanel/TopBar/Home\nwait 10\n'
} >"$work/open.txt"
{ cat "$work/open.txt"; printf 'tap @Canvas/PaintPanel/BottomBar/Fill\nwait 10\ntap 42%% 58%%\nwait 10\n'
  printf 'tap @Canvas/PaintPanel/TopBar/Finish\nwait 60\nquit\n'; } >"$work/first.txt"
run base first.txt || { fail "the first run"; cat "$work/first.txt.log"; }
# Finish with the draft open, then the replay button: on screen only for a log that can be played back.
{ cat "$work/open.txt"; printf 'tap @Canvas/PaintPanel/TopBar/Finish\nwait 60\ntap %s\nwait 30\n' "$replay"
  printf 'wait-for %s 6000\nquit\n' "$replay"; } >"$work/replay.txt"

# make_draft DATA KIND COUNT BRUSH: DATA is a copy of base whose finished
# record of picture 0 is now a draft carrying a generated stroke log.
make_draft() {
  cp -r "$work/base" "$work/$1"
  python3 - "$work/$1/prefs.db" "$2" "$3" "$4" <<'EOF'
import base64, math, sqlite3, struct, sys, time, zlib
db_path, kind, count, brush = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
W, H = 1080, 1332  # about the page at 540x960; the edges move by a few rows with the window


def look(size, draw=1):  # the brush tool (1) or the fill tool (2), plain red
    return struct.pack("<BBf4fiiiff", draw, 0, 1.0, 1, 0, 0, 1, size, -1, -1, 0.2, 96)


def begin(t, x, y, size, draw=1):
    return struct.pack("<Bfff", 0, t, x, y) + look(size, draw)


def segment(t, x, y):
    return struct.pack("<Bfff", 1, t, x, y)


events = []
if kind == "page_long":  # one stroke of corner-to-corner segments
    events.append(begin(0, 10, 10, brush))
    events += [segment(0.016 * i, 1070 if i % 2 else 10, 1320 if i % 2 else 10) for i in range(1, count + 1)]
elif kind == "starts":
    events = [begin(0.016 * i, i * 37 % W, i * 101 % H, brush) for i in range(count)]
elif kind == "fills":  # the fill tool's whole-page brush
    events = [begin(0.3 * i, i * 37 % W, i * 101 % H, W * H, draw=2) for i in range(count)]
elif kind == "scribble":  # strokes of 120 segments, 17 texels a frame
    x, y, a = 540.0, 666.0, 0.0
    for i in range(count):
        if i % 120 == 0:
            events.append(begin(i / 60, x, y, brush))
        a += 0.4 if i % 7 < 3 else -0.3
        x = min(max(x + 17 * math.cos(a), 0), W)
        y = min(max(y + 17 * math.sin(a), 0), H - 10)
        events.append(segment(i / 60, x, y))
log = b"TLS1" + struct.pack("<I", len(events)) + b"".join(events)
strokes = struct.pack(">I", len(log)) + zlib.compress(log, 6)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


db = sqlite3.connect(db_path)
(value,) = db.execute("SELECT value FROM prefs WHERE key = 'image_0'").fetchone()
png = base64.b64decode(value)
kept, at = b"", 33
while at < len(png):  # every chunk but the record's own stamp and strokes
    (length,) = struct.unpack(">I", png[at:at + 4])
    if png[at + 4:at + 8] not in (b"tEXt", b"stRk"):
        kept += png[at:at + 12 + length]
    at += 12 + length
stamp = str(int(time.time() * 1000) + 60000).encode()
draft = png[:33] + chunk(b"tEXt", b"Tintora-Saved\0" + stamp) + chunk(b"stRk", strokes) + kept
db.execute("DELETE FROM prefs WHERE key = 'image_0'")
db.execute("INSERT OR REPLACE INTO prefs VALUES ('draft_0', ?)", (base64.b64encode(draft).decode(),))
db.commit()
EOF
}

while read -r name kind count brush id; do
  make_draft "$name" "$kind" "$count" "$brush" || { fail "$name: the draft could not be made"; continue; }
  run "$name" replay.txt
  status=$?
  log="$work/replay.txt.log"
  cp "$log" "$work/$name.log"
  if [[ $id == - ]]; then
    [[ $status -eq 0 ]] || { fail "$name: an ordinary log did not replay (exit $status)"; tail -3 "$log"; }
    grep -q 'strokes\.' "$log" && fail "$name: an ordinary log was refused: $(grep 'strokes\.' "$log")"
  else
    grep -q "\[$id\]" "$log" || fail "$name: no $id warning: $(grep -E 'warning|script' "$log")"
    grep -q "no object \"${replay#@}\" on screen" "$log" || fail "$name: the replay button was shown (exit $status)"
  fi
done <<'CASES'
page_long_brush_200 page_long 399999 200 strokes.impossible
starts_brush_600 starts 100000 600 strokes.impossible
page_long_largest_brush page_long 399999 60 strokes.too_much_work
fill_taps fills 100000 0 strokes.too_much_work
busy_scribble scribble 20000 48 -
CASES

echo "hostile strokes: $failures failed"
exit $((failures > 0))
