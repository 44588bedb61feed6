#!/usr/bin/env bash
# cmake --install into a temporary prefix, then the installed program run
# from there: the layout (binary, assets without their sources, desktop
# entry, hicolor icons at their sizes, AppStream metainfo that validates and
# rates the adverts), the assets found
# relative to the binary after the whole prefix moves, a picture opened,
# filled and finished into the store, and a prefix without its assets
# refused instead of reading the source tree.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# The width and height in a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.out" 2>&1; then
  cat "$work/install.out"
  echo "FAIL cmake --install"
  exit 1
fi
p=$work/prefix
id=com.veltra.tintora

[[ -x $p/bin/tintora ]] || fail "no bin/tintora"
for f in scenes/Main.json scenes/Splash.json shaders/painting/stroke.shader pictures audio icons/app_icon.png; do
  [[ -e $p/share/tintora/$f ]] || fail "no share/tintora/$f"
done
[[ -z "$(find "$p/share/tintora" -name '*.svg' -print -quit)" ]] || fail "SVG sources were installed with the assets"

desktop=$p/share/applications/$id.desktop
if [[ -f $desktop ]]; then
  command -v desktop-file-validate >/dev/null && { desktop-file-validate "$desktop" || fail "desktop-file-validate"; }
  grep -qx 'Exec=tintora' "$desktop" || fail "the desktop entry does not start tintora"
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
else
  fail "no share/applications/$id.desktop"
fi
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$p/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [[ -f $icon ]]; then
    [[ $(png_size "$icon") == "${size}x${size}" ]] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
  else
    fail "no hicolor icon at ${size}x${size}"
  fi
done
[[ -f $p/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"
metainfo=$p/share/metainfo/$id.metainfo.xml
if [[ -f $metainfo ]]; then
  appstreamcli validate --no-net "$metainfo" >"$work/validate.out" 2>&1 || { cat "$work/validate.out"; fail "appstreamcli validate"; }
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch the desktop entry"
  # The app shows adverts: a rating that leaves money-advertising out says
  # "no advertising of any kind" to software centres and parental filters.
  advertising=$(sed -n 's|.*<content_attribute id="money-advertising">\([a-z]*\)</content_attribute>.*|\1|p' "$metainfo")
  [[ $advertising == mild || $advertising == moderate || $advertising == intense ]] ||
    fail "the metainfo's content rating does not declare the adverts (money-advertising: ${advertising:-none})"
else
  fail "no share/metainfo/$id.metainfo.xml"
fi

# The whole prefix moves: the program still finds its assets beside itself.
mv "$p" "$work/moved"
p=$work/moved
cd "$work"
out=$("$p/bin/tintora" --headless --scene Nowhere 2>&1)
[[ $out == *"$p/share/tintora/scenes"* ]] || fail "the moved program does not read its own scenes: $out"

item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item3
cat >paint.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
tap @Canvas/MainPanel/Play
wait-for $item
tap $item
wait-for @Canvas/PaintPanel/TopBar/Home
tap @Canvas/PaintPanel/BottomBar/Fill
wait 10
tap 50% 40%
wait 10
tap @Canvas/PaintPanel/TopBar/Finish
wait-for @Canvas/SharePanel/Card/Close
quit
SCRIPT
if ! "$p/bin/tintora" --headless --fixed-dt 0.033 --data-dir "$work/data" --script paint.txt >paint.out 2>&1; then
  cat paint.out
  fail "the installed program did not run its script"
fi
stored=$(sqlite3 "$work/data/prefs.db" "SELECT value FROM prefs WHERE key = 'image_3';" 2>/dev/null)
[[ "$(printf %s "$stored" | base64 -d 2>/dev/null | head -c 8 | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
  fail "the installed program did not keep the finished picture (image_3)"

# Without its assets the program says so and stops; it never falls back on
# the source tree it was built from.
mv "$p/share/tintora" "$p/share/elsewhere"
out=$("$p/bin/tintora" --headless --frames 5 --data-dir "$work/data" 2>&1)
code=$?
[[ $code -eq 1 && $out == *"assets.missing"* && $out == *"$p/share/tintora"* ]] ||
  fail "a prefix without assets: exit $code, $out"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "install: all checks passed"
