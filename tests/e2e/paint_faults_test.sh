#!/usr/bin/env bash
# The paint screen in the real app, headless on a 540x960 window, driven by
# scripts and checked on its screenshots (png_probe) and its exit codes:
# quick taps, a drag released over the palette, zoom taps at two frame
# rates, the tool's highlight after undo, stickers, patterns, finishing
# into a data folder that cannot be written, and two command-line checks.
set -u
app=$(realpath "$1")
probe=$(realpath "$2")
# TINTORA_E2E_KEEP=DIR keeps the screenshots and logs in DIR to look at.
if [[ -n ${TINTORA_E2E_KEEP:-} ]]; then
  work=$TINTORA_E2E_KEEP
  rm -rf "$work" && mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
failures=0

# paint_run NAME FIXED-DT SCRIPT [APP-ARGS...]: starts the app, goes from
# the menu to the catalogue and opens picture 0 on the paint screen, then
# plays SCRIPT; the
# output goes to $work/NAME.log, screenshots to $work, and the exit code is
# the app's. This is the one place that knows how the app reaches the paint
# screen. The app runs under the command in $launch when one is set.
paint_run() {
  local name=$1 dt=$2 script=$3
  shift 3
  {
    printf 'wait-for @Canvas/MainPanel/Play 3000\ntap @Canvas/MainPanel/Play\n'
    printf 'wait-for @Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0\n'
    printf 'tap @Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0\n'
    printf 'wait-for @Canvas/PaintPanel/TopBar/Home\nwait 10\n'
    cat "$script"
  } >"$work/$name.script"
  (cd "$work" && $launch "$app" --headless --window 540x960 --fixed-dt "$dt" --script "$work/$name.script" "$@") 2>&1 |
    cat >"$work/$name.log"
  return "${PIPESTATUS[0]}"
}
launch=

fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
ok() { echo "ok   $1"; }
# changed A B X Y W H: "N X0 Y0 X1 Y1", the pixels of the rectangle that
# differ between the screenshots A and B and the box they span.
changed() { "$probe" changed "$work/$1" "$work/$2" "$3" "$4" "$5" "$6"; }
ran() {  # ran NAME CODE: the run exited 0, else its log is shown
  if [[ $2 -ne 0 ]]; then
    fail "$1: exit $2"
    cat "$work/$1.log"
    return 1
  fi
}

# Where things are on the 540x960 window (the layout is 1080x1920 canvas
# units at half scale): the top bar is the top 85 rows, the drawing area
# rows 85..834 and columns 0..464 (the brush-size panel's strip to its
# right), the brush tool button centred at (101, 926).
TOP_BAR_LEFT="0 0 180 85"  # the top bar but the undo button, which lights up after a stroke
TOP_BAR_RIGHT="265 0 275 85"
PICTURE="0 90 540 740"
BRUSH_BUTTON="61 886 80 74"
PALETTE=@Canvas/PaintPanel/BottomBar/Palette

# [SECTION] a quick tap: pressed and released in one frame, at a low frame
# rate; it paints, and the top bar does not stay slid away.
cat >"$work/quick.txt" <<'SCRIPT'
screenshot quick0.png
quick-tap 215 620
wait 15
screenshot quick1.png
SCRIPT
paint_run quick 0.1 "$work/quick.txt" --data-dir "$work/quick.data"
if ran quick $?; then
  read -r n _ <<<"$(changed quick0.png quick1.png $TOP_BAR_LEFT)"
  read -r m _ <<<"$(changed quick0.png quick1.png $TOP_BAR_RIGHT)"
  [[ $n == 0 && $m == 0 ]] && ok "a quick tap brings the top bar back" ||
    fail "the top bar stayed away after a quick tap ($n and $m pixels)"
  read -r n _ <<<"$(changed quick0.png quick1.png 195 600 40 40)"
  [[ $n -gt 100 ]] && ok "a quick tap paints" || fail "a quick tap painted $n pixels"
fi

# [SECTION] a mouse drag of the zoomed picture released over the palette:
# the camera stops there, and the mouse moving on with no button held
# moves nothing.
cat >"$work/pan.txt" <<SCRIPT
tap @Canvas/PaintPanel/BottomBar/ZoomIn
wait 5
tap @Canvas/PaintPanel/BottomBar/ZoomIn
wait 40
mouse-down 270 450
mouse-move 290 470
mouse-move 310 490
mouse-move $PALETTE
mouse-up
wait 60
screenshot pan0.png
mouse-move 200 400
mouse-move 100 300
mouse-move 60 200
wait 60
screenshot pan1.png
SCRIPT
paint_run pan 0.033 "$work/pan.txt" --data-dir "$work/pan.data"
if ran pan $?; then
  read -r n _ <<<"$(changed pan0.png pan1.png $PICTURE)"
  [[ $n == 0 ]] && ok "the camera stops when the mouse is released over the palette" ||
    fail "the camera followed the mouse after its release over the palette ($n pixels)"
fi

# [SECTION] two zoom taps zoom as far at 30 as at 60 frames a second.
cat >"$work/zoom.txt" <<'SCRIPT'
tap @Canvas/PaintPanel/BottomBar/ZoomIn
wait 10
tap @Canvas/PaintPanel/BottomBar/ZoomIn
wait 200
screenshot zoom.png
SCRIPT
for rate in 30:0.033 60:0.016; do
  paint_run "zoom${rate%%:*}" "${rate#*:}" "$work/zoom.txt" --data-dir "$work/zoom${rate%%:*}.data"
  ran "zoom${rate%%:*}" $? && mv "$work/zoom.png" "$work/zoom${rate%%:*}.png"
done
paint_run nozoom 0.016 /dev/null --data-dir "$work/nozoom.data" --screenshot "$work/nozoom.png"
ran nozoom $?
if [[ -f $work/zoom30.png && -f $work/zoom60.png && -f $work/nozoom.png ]]; then
  read -r n _ <<<"$(changed zoom30.png zoom60.png $PICTURE)"
  [[ $n == 0 ]] && ok "two zoom taps zoom the same at 30 and 60 frames a second" ||
    fail "two zoom taps zoomed differently at 30 and 60 frames a second ($n pixels)"
  read -r n _ <<<"$(changed nozoom.png zoom60.png $PICTURE)"
  [[ $n -gt 10000 ]] && ok "the zoom taps zoomed" || fail "the zoom taps changed only $n pixels"
fi

# [SECTION] the brush tool stays highlighted after an undo.
cat >"$work/undo.txt" <<'SCRIPT'
tap 215 620
wait 30
screenshot undo0.png
tap @Canvas/PaintPanel/TopBar/Undo
wait 30
screenshot undo1.png
SCRIPT
paint_run undo 0.033 "$work/undo.txt" --data-dir "$work/undo.data"
if ran undo $?; then
  read -r n _ <<<"$(changed undo0.png undo1.png $BRUSH_BUTTON)"
  [[ $n == 0 ]] && ok "the tool stays highlighted after undo" || fail "undo changed the brush button's look ($n pixels)"
  read -r n _ <<<"$(changed undo0.png undo1.png 195 600 40 40)"
  [[ $n -gt 100 ]] && ok "undo took the dab away" || fail "undo changed $n pixels of the dab"
fi

# [SECTION] a sticker tap: the whole sticker, about a fifth of the page
# wide (93 pixels here), on the wall right of the cat.
cat >"$work/sticker.txt" <<'SCRIPT'
tap @Canvas/PaintPanel/BottomBar/Sticker
wait 20
screenshot sticker0.png
tap 385 440
wait 60
screenshot sticker1.png
SCRIPT
paint_run sticker 0.033 "$work/sticker.txt" --data-dir "$work/sticker.data"
if ran sticker $?; then
  read -r n x0 y0 x1 y1 <<<"$(changed sticker0.png sticker1.png 300 330 240 280)"
  if [[ $n -gt 2200 && $((x1 - x0)) -ge 70 && $((y1 - y0)) -ge 70 && $((x1 - x0)) -le 100 && $((y1 - y0)) -le 100 ]]; then
    ok "a sticker is plainly visible and whole ($n pixels in ${x0}..${x1} x ${y0}..${y1})"
  else
    fail "the sticker covers $n pixels in ${x0}..${x1} x ${y0}..${y1}"
  fi
fi

# [SECTION] a pattern on the page repeats at its swatch's size (48 pixels
# here), as the palette shows it: a wide stroke along the strip of wall
# below the top bar, and one on the cat's belly to look at.
cat >"$work/pattern.txt" <<'SCRIPT'
tap @Canvas/PaintPanel/BottomBar/Pattern
wait 20
tap @Canvas/PaintPanel/BrushSizePanel/Large
wait 20
down 20 112
move 140 112
move 260 112
move 380 112
move 500 112
up
wait 10
down 200 560
move 210 580
move 220 600
move 230 620
move 230 640
up
wait 60
screenshot pattern.png
SCRIPT
paint_run pattern 0.033 "$work/pattern.txt" --data-dir "$work/pattern.data"
if ran pattern $?; then
  n=$("$probe" period "$work/pattern.png" 10 98 300 30 48)
  [[ $n -lt 30 ]] && ok "a pattern repeats on the page at its swatch's size" ||
    fail "the pattern on the page does not repeat every 48 pixels ($n pixels differ)"
fi

# [SECTION] finishing into a data folder that cannot be written: the share
# panel says the picture could not be kept (its "Try again" is on screen,
# or the script stops at that line), the paint stays, nothing is stored.
cat >"$work/finish.txt" <<'SCRIPT'
tap 215 620
wait 60
screenshot finish0.png
tap @Canvas/PaintPanel/TopBar/Finish
wait 15
tap @Canvas/SharePanel/Card/NotKept/Retry
wait 15
tap @Canvas/SharePanel/Card/Close
wait 30
screenshot finish1.png
SCRIPT
stored() {  # stored DATA-DIR KEY: the value kept under KEY, or nothing
  sqlite3 "$1/prefs.db" "SELECT value FROM prefs WHERE key = '$2';" 2>/dev/null
}
expect_not_kept() {  # expect_not_kept NAME DATA-DIR CODE: what a run that finished into DATA-DIR shows
  local name=$1 data=$2 code=$3
  if [[ $code -ne 0 ]]; then
    fail "$name: the finish did not say that the picture was not kept (exit $code)"
    cat "$work/$name.log"
    return
  fi
  grep -q "artwork.not_kept" "$work/$name.log" || fail "$name: no artwork.not_kept line"
  if command -v sqlite3 >/dev/null && [[ -n "$(stored "$data" image_0)" ]]; then fail "$name: a record was stored"; fi
  ok "finishing into a $name data folder says the picture could not be kept"
}
mkdir -p "$work/ro.data"
paint_run prepare 0.033 /dev/null --data-dir "$work/ro.data" || fail "the data folder could not be prepared"
if [[ $(id -u) -ne 0 ]]; then
  chmod a-w "$work/ro.data"
  paint_run read-only 0.033 "$work/finish.txt" --data-dir "$work/ro.data"
  code=$?
  chmod u+w "$work/ro.data"
  expect_not_kept read-only "$work/ro.data" $code
elif unshare -m true 2>/dev/null; then
  # Root ignores permission bits: the folder is mounted read-only over
  # itself, in a mount namespace of this run alone.
  export -f paint_run
  export app work
  unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && paint_run read-only 0.033 "$2" --data-dir "$1"' \
    _ "$work/ro.data" "$work/finish.txt"
  expect_not_kept read-only "$work/ro.data" $?
else
  echo "skip the read-only data folder: root without the right to mount"
fi
if [[ -f $work/finish0.png && -f $work/finish1.png ]]; then
  read -r n _ <<<"$(changed finish0.png finish1.png $PICTURE)"
  [[ $n == 0 ]] && ok "the paint stays on screen after a finish that was not kept" ||
    fail "the page changed after a finish that was not kept ($n pixels)"
fi
# A full disk, for any user: no file may grow (so no screenshots either).
grep -v '^screenshot' "$work/finish.txt" >"$work/finish_full.txt"
cat >"$work/no_room" <<'LAUNCH'
#!/usr/bin/env bash
trap '' XFSZ
ulimit -f 0
exec "$@"
LAUNCH
chmod +x "$work/no_room"
launch=$work/no_room paint_run full 0.033 "$work/finish_full.txt" --data-dir "$work/ro.data"
expect_not_kept full "$work/ro.data" $?
# With room to write, the finish says "Well done!": the same script stops at
# the "Try again" line, which is not on screen.
paint_run writable 0.033 "$work/finish_full.txt" --data-dir "$work/ok.data"
code=$?
if [[ $code -eq 1 ]] && grep -q "NotKept/Retry" "$work/writable.log"; then
  ok "finishing into a writable data folder keeps the picture and offers no try again"
else
  fail "finishing into a writable folder: exit $code"
  cat "$work/writable.log"
fi
if command -v sqlite3 >/dev/null; then
  [[ -n "$(stored "$work/ok.data" image_0)" ]] || fail "the picture finished into a writable folder was not stored"
fi

# [SECTION] the command line: a folder is no script, and every window size
# accepted can be saved by --screenshot.
"$app" --headless --script "$work" >"$work/folder.log" 2>&1
code=$?
[[ $code -eq 2 ]] && grep -q "cannot read the script" "$work/folder.log" && ok "a folder as the script is refused" ||
  fail "a folder as the script: exit $code"
"$app" --headless --window 8192x8192 --frames 1 >"$work/huge.log" 2>&1
[[ $? -eq 2 ]] && ok "a window no screenshot can hold is refused" || fail "--window 8192x8192 was accepted"

echo "paint faults: $failures failed"
exit $((failures > 0))
