#!/usr/bin/env bash
# Unfinished colouring survives the app being killed: picture 0 is opened
# and a region filled, the app is left running until its draft is in the
# store, then killed with SIGKILL. The next start shows the thumbnail's
# "in progress" mark and opens the picture with the fill on it.
set -u
app=$(realpath "$1")
probe=$(realpath "$2")
# shellcheck source=kill_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/kill_common.sh"
open_picture() {
  printf 'wait-for @Canvas/MainPanel/Play\ntap @Canvas/MainPanel/Play\nwait-for %s\n' "$item"
  printf 'screenshot %s %s\ntap %s\nwait-for @Canvas/PaintPanel/TopBar/Home\nwait 10\n' "$1" "$item" "$item"
}
run() {  # run DATA SCRIPT: headless on the data folder, in the work folder
  (cd "$work" && "$app" --headless --window 540x960 --fixed-dt 0.033 --data-dir "$work/$1" --script "$work/$2") \
    >"$work/$2.log" 2>&1
}
stored() { sqlite3 "$work/$1/prefs.db" "SELECT count(*) FROM prefs WHERE key = '$2';" 2>/dev/null; }

cd "$work"
{ open_picture thumb_blank.png; printf 'screenshot blank.png\n'; } >blank.txt
run fresh blank.txt || { fail "the fresh run"; cat "$work/blank.txt.log"; }

{
  open_picture thumb_ignored.png
  printf 'tap @Canvas/PaintPanel/BottomBar/Fill\nwait 10\ntap 34%% 57%%\nwait 40\nscreenshot painted.png\n'
  printf 'wait 100000\n'
} >paint.txt
(cd "$work" && exec "$app" --headless --window 540x960 --fixed-dt 0.033 --data-dir "$work/data" --script "$work/paint.txt") \
  >"$work/paint.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  [[ "$(stored data draft_0)" == "1" ]] && break
  sleep 0.1
done
[[ "$(stored data draft_0)" == "1" ]] || fail "no draft was written while painting"
kill -9 "$pid"
wait "$pid" 2>/dev/null
[[ -s painted.png ]] || fail "no screenshot of the painted picture"

{ open_picture thumb_again.png; printf 'screenshot again.png\n'; } >again.txt
run data again.txt || { fail "the run after the kill"; cat "$work/again.txt.log"; }
# The region filled (the cat's belly, around 34% 57%) is back, and matches what was painted.
read -r back _ < <("$probe" changed blank.png again.png 165 520 40 60)
read -r same _ < <("$probe" changed painted.png again.png 165 520 40 60)
[[ ${back:-0} -gt 2000 ]] || fail "the fill did not come back after the kill ($back pixels changed)"
[[ ${same:-1} -eq 0 ]] || fail "the picture came back other than it was painted ($same pixels differ)"
read -r thumb _ < <("$probe" changed thumb_blank.png thumb_again.png 0 0 150 210)
[[ ${thumb:-0} -gt 50 ]] || fail "the thumbnail does not show that the picture is in progress"

echo "draft kill: $failures failed"
exit $((failures > 0))
