#!/usr/bin/env bash
# The installed program under a real X server, driven through SDL's own
# event path with xdotool: the pointer (a click, a brush stroke with the
# button held, the wheel) and the keys (Ctrl+Z, "+", Escape, F11). The
# script the program runs only takes screenshots at fixed moments: it waits
# for a screen to show (wait-for) or for this test to say that it has acted
# (wait-file sync/NAME). The checks read those screenshots and the store.
set -u
build=$1
probe=$2
. "$(dirname "$0")/xvfb.sh"
need_tools Xvfb xdotool openbox xprop
work=$(mktemp -d)
trap 'stop_xvfb; [[ -n ${app_pid:-} ]] && kill "$app_pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.out" 2>&1; then
  cat "$work/install.out"
  echo "FAIL cmake --install"
  exit 1
fi
start_xvfb "$work"
start_window_manager "$work"
cd "$work"
mkdir -p data/sync

item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item3
far=1000000
cat >checkpoints.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play $far
screenshot 01_menu.png
wait-for $item $far
wait 10
screenshot thumb_before.png $item
screenshot 02_catalogue.png
wait-for @Canvas/PaintPanel/TopBar/Home $far
wait 30
screenshot 03_open.png
wait-file sync/stroked $far
wait 30
screenshot 04_stroked.png
wait-file sync/undone $far
wait 30
screenshot 05_undone.png
wait-file sync/zoomed $far
wait 90
screenshot 06_zoomed.png
wait-for @Canvas/SharePanel/Card/Close $far
wait 20
screenshot 07_finished.png
wait-for $item $far
wait 20
screenshot thumb_after.png $item
wait-file sync/fullscreen $far
wait 30
screenshot 08_fullscreen.png
wait 10000000
SCRIPT

# Waits for a checkpoint's screenshot (the program writes it whole, then
# this test sees it), at most 60 s.
await() {
  local n=0
  while [[ ! -s $1 ]]; do
    if ((n >= 600)) || ! kill -0 "$app_pid" 2>/dev/null; then
      echo "FAIL no $1 (the program's output follows)"
      cat app.out
      exit 1
    fi
    sleep 0.1
    n=$((n + 1))
  done
  sleep 0.2
}
# Tells the script that the test has acted, once X has passed the events on.
done_with() {
  sleep 0.4
  : >"data/sync/$1"
}
stroke() {  # stroke X0 X1 Y: the left button held from X0 to X1 along row Y
  xdotool mousemove --window "$wid" "$1" "$3" mousedown 1
  sleep 0.2
  local x
  for ((x = $1; x <= $2; x += 10)); do
    xdotool mousemove --window "$wid" "$x" "$3"
    sleep 0.05
  done
  xdotool mouseup 1
}

SDL_AUDIODRIVER=dummy "$work/prefix/bin/tintora" --window 540x960 --fixed-dt 0.033 --data-dir "$work/data" \
  --script checkpoints.txt >app.out 2>&1 &
app_pid=$!
await 01_menu.png
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tintora$' | head -n1)
[[ -n $wid ]] || { echo "FAIL no window named Tintora"; exit 1; }

# Positions in the 540x960 window: the play button, thumbnail 3, the sky
# left of the flower on picture 3, the finish button.
xdotool mousemove --window "$wid" 270 680 click 1
await 02_catalogue.png
xdotool mousemove --window "$wid" 101 454 click 1
await 03_open.png
stroke 60 180 470
done_with stroked
await 04_stroked.png
xdotool key ctrl+z
done_with undone
await 05_undone.png
stroke 60 180 470
xdotool key plus
sleep 0.2
xdotool mousemove --window "$wid" 270 400 click 4 click 4 click 4 click 4 click 4
done_with zoomed
await 06_zoomed.png
xdotool mousemove --window "$wid" 485 42 click 1
await 07_finished.png
xdotool key Escape
sleep 0.5
xdotool key Escape
await thumb_after.png
xdotool key F11
done_with fullscreen
await 08_fullscreen.png
kill -TERM "$app_pid"
wait "$app_pid"
code=$?
app_pid=
[[ $code -eq 0 ]] || { cat app.out; fail "the program ended with $code after SIGTERM"; }

size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
# The stroke painted the sky along its row, and undo took it away again.
read -r n x0 y0 x1 y1 < <("$probe" changed 03_open.png 04_stroked.png 0 170 540 660)
[[ $n -gt 300 && $x0 -ge 30 && $x1 -le 215 && $y0 -ge 430 && $y1 -le 510 ]] ||
  fail "the mouse stroke did not paint from 60 to 180 along row 470: $n $x0 $y0 $x1 $y1"
read -r n _ < <("$probe" changed 03_open.png 05_undone.png 0 170 540 660)
[[ $n -eq 0 ]] || fail "Ctrl+Z left $n pixels of the stroke"
# "+" and the wheel zoomed the page in.
read -r n _ < <("$probe" changed 05_undone.png 06_zoomed.png 0 170 540 660)
[[ $n -gt 20000 ]] || fail "\"+\" and the wheel did not zoom ($n pixels changed)"
# Finished, kept and shown in the catalogue after two Escapes.
cmp -s thumb_before.png thumb_after.png && fail "thumbnail 3 did not change when the picture was finished"
stored=$(sqlite3 data/prefs.db "SELECT value FROM prefs WHERE key = 'image_3';" 2>/dev/null)
[[ "$(printf %s "$stored" | base64 -d 2>/dev/null | head -c 8 | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
  fail "the store has no finished picture image_3"
# F11: the whole 1280x1024 screen, the portrait layout in the middle.
[[ $(size 08_fullscreen.png) == 1280x1024 ]] || fail "F11 gave a $(size 08_fullscreen.png) window, not 1280x1024"
read -r n _ < <("$probe" period 08_fullscreen.png 0 0 350 1024 1)
[[ $n -eq 0 ]] || fail "the margin left of the full-screen layout is not plain ($n pixels)"
read -r n _ < <("$probe" period 08_fullscreen.png 352 0 576 1024 1)
[[ $n -gt 1000 ]] || fail "the full-screen layout is not in the middle of the screen"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "desktop: all checks passed"
