#!/usr/bin/env bash
# Resizing the window while a picture is being painted, under a real X
# server (SDL's offscreen driver cannot resize): the paint is kept through a
# landscape window (the portrait layout centred) and back, a tap in the
# landscape window paints where the pointer is, and the portrait window
# afterwards shows the page exactly as before plus that tap's paint.
set -u
app=$1
probe=$2
. "$(dirname "$0")/xvfb.sh"
need_tools Xvfb
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
start_xvfb "$work"
cd "$work"

# Picture 3 at 540x960 (the paint screen above the house banner, the page
# 458 pixels wide beside the brush-size panel's strip, the picture as tall
# as the page): a segment of the butterfly's body is under 229 312 (rows
# 300..327), the flower's centre under 229 502. In a 1000x700 window the
# layout is 394x700 from x 303, at 700/960 of the size: the flower's centre
# is under 470 366.
item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item3
cat >resize.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play 100000
tap @Canvas/MainPanel/Play
wait-for $item 100000
tap $item
wait-for @Canvas/PaintPanel/TopBar/Home 100000
tap @Canvas/PaintPanel/BottomBar/Fill
wait 10
resize 1000 700
wait 60
screenshot landscape_blank.png
resize 540 960
wait 60
screenshot portrait_blank.png
tap 229 312
wait 20
screenshot portrait_painted.png
resize 1000 700
wait 60
screenshot landscape_painted.png
tap 470 366
wait 20
screenshot landscape_tapped.png
resize 540 960
wait 60
screenshot portrait_after.png
quit
SCRIPT
if ! SDL_AUDIODRIVER=dummy timeout 240 "$app" --offline --fixed-dt 0.033 --data-dir "$work/data" --script resize.txt \
    >resize.out 2>&1; then
  cat resize.out
  echo "FAIL the resize script did not run"
  exit 1
fi
size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
[[ $(size landscape_painted.png) == 1000x700 && $(size portrait_after.png) == 540x960 ]] ||
  fail "the window did not take the sizes asked: $(size landscape_painted.png), $(size portrait_after.png)"

# changed A B X Y W H -> "N X0 Y0 X1 Y1"
read -r n x0 y0 x1 y1 < <("$probe" changed portrait_blank.png portrait_painted.png 0 170 540 660)
[[ $n -gt 200 && $x0 -ge 199 && $x1 -le 259 && $y0 -ge 290 && $y1 -le 340 ]] ||
  fail "the fill at 229 312 did not paint the body: $n $x0 $y0 $x1 $y1"
# In landscape the body shows painted, in the centred layout's place.
read -r n x0 y0 x1 y1 < <("$probe" changed landscape_blank.png landscape_painted.png 303 70 394 560)
[[ $n -gt 100 && $x0 -ge 445 && $x1 -le 495 && $y0 -ge 210 && $y1 -le 245 ]] ||
  fail "the landscape window does not show the paint where the body is: $n $x0 $y0 $x1 $y1"
read -r n _ < <("$probe" changed landscape_blank.png landscape_painted.png 0 0 300 700)
[[ $n -eq 0 ]] || fail "the margin left of the layout changed ($n pixels)"
# The tap in landscape filled the flower's centre.
read -r n x0 y0 x1 y1 < <("$probe" changed landscape_painted.png landscape_tapped.png 303 70 394 560)
[[ $n -gt 100 && $x0 -ge 440 && $x1 -le 500 && $y0 -ge 335 && $y1 -le 395 ]] ||
  fail "the tap at 470 366 did not fill the flower's centre: $n $x0 $y0 $x1 $y1"
# Back in portrait: the body exactly as painted, the flower's centre filled.
read -r n _ < <("$probe" changed portrait_painted.png portrait_after.png 0 170 540 290)
[[ $n -eq 0 ]] || fail "the paint above the flower changed through the resizes ($n pixels)"
read -r n x0 y0 x1 y1 < <("$probe" changed portrait_painted.png portrait_after.png 0 170 540 660)
[[ $n -gt 200 && $x0 -ge 189 && $x1 -le 269 && $y0 -ge 460 && $y1 -le 540 ]] ||
  fail "the portrait page after the resizes is not the painted page plus the flower's centre: $n $x0 $y0 $x1 $y1"

# The catalogue's thumbnails follow a resize: made again at the size they
# show at, the same pixels as a window opened at that size shows.
thumb=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item1/Frame/Picture
cat >thumbs.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play 100000
tap @Canvas/MainPanel/Play
wait-for $thumb 100000
resize 1000 700
wait 60
screenshot thumb_resized.png $thumb
quit
SCRIPT
cat >thumbs_direct.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play 100000
tap @Canvas/MainPanel/Play
wait-for $thumb 100000
wait 60
screenshot thumb_direct.png $thumb
quit
SCRIPT
SDL_AUDIODRIVER=dummy timeout 240 "$app" --offline --fixed-dt 0.033 --data-dir "$work/thumbs" --script thumbs.txt \
  >thumbs.out 2>&1 || fail "the thumbnail resize script did not run: $(cat thumbs.out)"
SDL_AUDIODRIVER=dummy timeout 240 "$app" --offline --fixed-dt 0.033 --window 1000x700 --data-dir "$work/direct" \
  --script thumbs_direct.txt >thumbs_direct.out 2>&1 || fail "the 1000x700 thumbnail script did not run: $(cat thumbs_direct.out)"
[[ -s thumb_resized.png ]] && cmp -s thumb_resized.png thumb_direct.png ||
  fail "thumbnail 1 after a resize to 1000x700 is not what a 1000x700 window shows"

if ((failures)); then
  echo "$failures failure(s); screenshots were in $work"
  exit 1
fi
echo "resize: all checks passed"
