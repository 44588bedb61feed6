#!/usr/bin/env bash
# The more-games pager in the whole app: the menu's animated icon spins,
# the panel opens from it, pages turn by the arrows and by a quick swipe,
# each page's Get button opens its own app's address once the grown-up gate
# is answered (the headless run logs "url.open ADDRESS" instead of opening
# it; closing the gate opens nothing), and the back key closes it; opened
# from the house banner over the catalogue, the back key closes the panel
# and leaves the catalogue on screen.
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
pages=@Canvas/MoreGamePanel/Scroll/Viewport/Content
cd "$work"
# The menu's first showing waits on the background load of the main scene,
# which takes more frames on a busy machine: a generous limit.
cat >script.txt <<SCRIPT
wait-for @Canvas/MainPanel/MoreGames 3000
screenshot icon_a.png @Canvas/MainPanel/MoreGames
wait 10
screenshot icon_b.png @Canvas/MainPanel/MoreGames
tap @Canvas/MainPanel/MoreGames
wait-for @Canvas/MoreGamePanel/Next
wait 20
screenshot page0.png @Canvas/MoreGamePanel/Scroll
tap $pages/Game0/Download
wait-for @Canvas/GrownUpGate/Close
tap @Canvas/GrownUpGate/Close
wait 5
tap $pages/Game0/Download
wait-for @Canvas/GrownUpGate/Answer0
gate-answer
wait 5
tap @Canvas/MoreGamePanel/Next
wait 20
screenshot page1.png @Canvas/MoreGamePanel/Scroll
tap $pages/Game1/Download
wait-for @Canvas/GrownUpGate/Answer0
gate-answer
wait 5
down 70% 45%
move 66% 45%
move 58% 45%
move 50% 45%
up
wait 20
screenshot page2.png @Canvas/MoreGamePanel/Scroll
tap $pages/Game2/Download
wait-for @Canvas/GrownUpGate/Answer0
gate-answer
wait 5
tap @Canvas/MoreGamePanel/Prev
wait 20
screenshot page1_again.png @Canvas/MoreGamePanel/Scroll
key back
wait 20
screenshot closed.png
wait-for @Canvas/MainPanel/Play
SCRIPT
if ! "$app" --headless --fixed-dt 0.033 --data-dir "$work/data" --script script.txt >out.txt 2>&1; then
  fail "exit $?"
  cat out.txt
fi
for f in icon_a icon_b page0 page1 page2 page1_again closed; do
  [[ -s $f.png ]] || fail "no screenshot $f.png"
done
cmp -s icon_a.png icon_b.png && fail "the menu's more-games icon did not move in 10 frames"
cmp -s page0.png page1.png && fail "the next arrow did not turn the page"
cmp -s page1.png page2.png && fail "the quick swipe did not turn the page"
cmp -s page1.png page1_again.png || fail "the previous arrow did not come back to the second page"
expected=$'url.open https://veltra.example/apps/bubble-zoo\nurl.open https://veltra.example/apps/puzzle-garden\nurl.open https://veltra.example/apps/drum-hop'
opened=$(grep '^url.open' out.txt)
[[ "$opened" == "$expected" ]] || fail "the Get buttons opened \"$opened\", not the three apps in order (and nothing for the closed gate)"

# Offline, the house banner stands in the banner's place under the catalogue.
item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0
cat >banner.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play 3000
tap @Canvas/MainPanel/Play
wait-for $item
tap @Canvas/AdBanner
wait-for @Canvas/MoreGamePanel/Close
key back
wait 60
wait-for $item 5
wait-for @Canvas/GroupImagePanel/Back 5
SCRIPT
"$app" --headless --fixed-dt 0.033 --offline --data-dir "$work/data2" --script banner.txt >banner.out 2>&1
code=$?
if [[ $code != 0 ]]; then
  fail "the back key over the more-games panel opened from the house banner left the catalogue (exit $code)"
  cat banner.out
fi
echo "more games: $failures failed"
exit $((failures > 0))
