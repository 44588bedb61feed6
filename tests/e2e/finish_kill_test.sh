#!/usr/bin/env bash
# A finish followed at once by a kill leaves the picture's record whole:
# either the one stored before or the new one, never a part. A first run
# finishes picture 0 with one region filled (the old record); then, on the
# real clock (the record is encoded off the main loop there), the picture
# gets a second region and is finished again, and the app is killed with
# SIGKILL at a spread of moments after the finish button is let go.
set -u
app=$(realpath "$1")
# shellcheck source=kill_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/kill_common.sh"
finish=@Canvas/PaintPanel/TopBar/Finish
record() { sqlite3 "$1/prefs.db" "SELECT value FROM prefs WHERE key = 'image_0';" 2>/dev/null; }
# whole RECORD-FILE: the record is Base64 of a PNG whose image data inflates
# to exactly the size its header gives.
whole() {
  python3 - "$1" <<'PY'
import base64, struct, sys, zlib
png = base64.b64decode(open(sys.argv[1], 'rb').read().strip(), validate=True)
assert png[:8] == b'\x89PNG\r\n\x1a\n'
at, data, size, end = 8, b'', None, False
while at < len(png):
    n, kind = struct.unpack('>I4s', png[at:at + 8])
    body = png[at + 8:at + 8 + n]
    assert len(body) == n and zlib.crc32(kind + body) == struct.unpack('>I', png[at + 8 + n:at + 12 + n])[0]
    if kind == b'IHDR': w, h = struct.unpack('>II', body[:8]); size = h * (1 + 4 * w)
    if kind == b'IDAT': data += body
    if kind == b'IEND': end = True
    at += 12 + n
assert end and size is not None and len(zlib.decompress(data)) == size
PY
}
# On the real clock frames come as fast as they are drawn: the waits allow
# many of them.
open_picture() {
  printf 'wait-for @Canvas/MainPanel/Play 1000000\ntap @Canvas/MainPanel/Play\nwait-for %s 1000000\n' "$item"
  printf 'tap %s\nwait-for @Canvas/PaintPanel/TopBar/Home 1000000\nwait 10\n' "$item"
  printf 'tap @Canvas/PaintPanel/BottomBar/Fill\nwait 10\n'
}

cd "$work"
{ open_picture; printf 'tap 42%% 58%%\nwait 20\ntap %s\nwait 40\n' "$finish"; } >first.txt
(cd "$work" && "$app" --headless --window 540x960 --fixed-dt 0.033 --data-dir "$work/old" --script first.txt) \
  >first.log 2>&1 || { fail "the first finish"; cat first.log; }
record old >old.txt
whole old.txt 2>/dev/null || fail "the first finish stored no whole record"

{ open_picture; printf 'tap 50%% 30%%\nwait 20\ntap %s\nscreenshot tapped.png\nwait 100000\n' "$finish"; } >again.txt
new=0
for delay in 0 0.05 0.15 0.4; do
  rm -rf "$work/run" tapped.png && cp -r "$work/old" "$work/run"
  (cd "$work" && exec "$app" --headless --window 540x960 --data-dir "$work/run" --script again.txt) >"again.$delay.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 3000); do [[ -s tapped.png ]] && break; sleep 0.02; done
  [[ -s tapped.png ]] || { fail "the finish button was not reached (kill after $delay s)"; cat "again.$delay.log"; }
  sleep "$delay"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  record run >"after.$delay.txt"
  if ! whole "after.$delay.txt" 2>/dev/null; then
    fail "killed $delay s after the finish: the record is not whole"
  elif ! cmp -s old.txt "after.$delay.txt"; then
    new=$((new + 1))
  fi
done
echo "finish kill: $new of 4 kills came after the new record was stored; $failures failed"
exit $((failures > 0))
