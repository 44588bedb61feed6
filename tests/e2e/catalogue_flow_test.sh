#!/usr/bin/env bash
# The whole app from a fresh data folder, as a person uses it: the splash,
# the menu, the catalogue, picture 3 opened, filled and finished, Home, and
# the catalogue's thumbnail 3 showing the artwork; a second run shows it
# again at start, pixel for pixel. The lock list and the settings are checked in the store.
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
run() {  # run NAME SCRIPT-FILE: the app headless on the data folder
  if ! "$app" --headless --fixed-dt 0.033 --data-dir "$work/data" --script "$2" >"$work/$1.out" 2>&1; then
    fail "$1: exit $?"
    cat "$work/$1.out"
  fi
}
stored() { sqlite3 "$work/data/prefs.db" "SELECT value FROM prefs WHERE key = '$1';" 2>/dev/null; }
item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item3

cd "$work"
cat >first.txt <<SCRIPT
wait 3
screenshot splash.png
wait-for @Canvas/MainPanel/Play 3000
screenshot menu.png
tap @Canvas/MainPanel/Play
wait-for $item
screenshot thumb_before.png $item
tap $item
wait-for @Canvas/PaintPanel/TopBar/Home
tap @Canvas/PaintPanel/BottomBar/Fill
wait 10
tap 50% 45%
wait 10
tap @Canvas/PaintPanel/TopBar/Finish
wait-for @Canvas/SharePanel/Card/Close
tap @Canvas/SharePanel/Card/Close
wait 10
tap @Canvas/PaintPanel/TopBar/Home
wait-for $item
screenshot thumb_after.png $item
screenshot picture_after.png $item/Frame/Picture
tap @Canvas/GroupImagePanel/Back
wait-for @Canvas/MainPanel/Settings
tap @Canvas/MainPanel/Settings
wait-for @Canvas/SettingsPanel/Music
tap @Canvas/SettingsPanel/Music
wait 5
SCRIPT
run first first.txt
for f in splash menu thumb_before thumb_after; do
  [[ -s $f.png ]] || fail "no screenshot $f.png"
done
cmp -s thumb_before.png thumb_after.png && fail "thumbnail 3 did not change when its picture was finished"
[[ "$(stored image_3 | base64 -d 2>/dev/null | head -c 8 | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
  fail "image_3 is not the Base64 of a PNG"
[[ "$(stored LockedImage)" == "4;10;13;17;19;25;28;33;37;42" ]] || fail "the first run stored the lock list \"$(stored LockedImage)\""
[[ "$(stored MusicStat)" == "True" ]] || fail "the music switch did not store MusicStat=True"
[[ "$(stored SoundStatut)" == "False" ]] || fail "the first run did not store SoundStatut=False"

cat >second.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play 3000
tap @Canvas/MainPanel/Play
wait-for $item
screenshot thumb_again.png $item
screenshot picture_again.png $item/Frame/Picture
down 50% 80%
move 50% 60%
move 50% 40%
move 50% 20%
up
wait 5
screenshot far.png @Canvas/GroupImagePanel/Scroll/Viewport/Content/Item18/Frame/Picture
SCRIPT
run second second.txt
cmp -s thumb_before.png thumb_again.png && fail "the second run shows thumbnail 3 as line art"
# The thumbnail made at the finish and the one made from the record at the
# next start are the same pixels (the picture only: the background behind
# the card moves).
cmp -s picture_after.png picture_again.png || fail "thumbnail 3 shows otherwise after a restart than after its finish"
[[ -s thumb_again.png ]] || fail "no screenshot of the second run"
# A thumbnail below the first screen is made once a scroll brings it near:
# its line art shows, not the plain card (a single colour, a few hundred
# bytes as a PNG).
(($(stat -c %s far.png 2>/dev/null || echo 0) > 4000)) || fail "thumbnail 18 shows no line art after a scroll"
[[ "$(stored MusicStat)" == "True" ]] || fail "the second run did not keep the music off"

echo "catalogue flow: $failures failed"
exit $((failures > 0))
