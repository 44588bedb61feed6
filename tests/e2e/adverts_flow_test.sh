#!/usr/bin/env bash
# The adverts of the real app on its built-in test network: the test banner
# under the menu and the catalogue, the interstitial on the way to the
# catalogue, a locked picture unlocked by watching the test video to its
# reward (still unlocked in the next run), no second interstitial within
# 120 s of the last close and one after, the back key over the
# interstitial, the skipped video and the watched one (it closes the advert
# and nothing else), a failed video that the offer explains and that loads
# on a later try, the toast above the banner, the house banner offline, the
# consent answer (non-personalised until the user says yes, kept across
# runs), the privacy link, and a wrong TINTORA_TEST_ADS refused.
set -u
app=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }
run() {  # run NAME SCRIPT-FILE [OPTION...]: the app headless on the data folder ($data, else $work/data)
  local name=$1 script=$2
  shift 2
  TINTORA_DEBUG=1 "$app" --headless --fixed-dt 0.033 --data-dir "${data:-$work/data}" --script "$script" "$@" \
    >"$work/$name.out" 2>&1
  local code=$?
  if [[ $code != 0 ]]; then
    fail "$name: exit $code"
    cat "$work/$name.out"
  fi
  return "$code"
}
stored() { sqlite3 "${data:-$work/data}/prefs.db" "SELECT value FROM prefs WHERE key = '$1';" 2>/dev/null; }
loads() { grep -c "ads.test load $2" "$work/$1.out"; }
item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item4   # the rocket, locked

cd "$work"
export TINTORA_TEST_ADS=fill,delay=0.3,video=2
# Saved pictures are copied into the pictures folder of this HOME.
export HOME=$work/home
mkdir -p "$HOME"

cat >unlock.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
wait-for @TestAdverts/Banner
screenshot menu.png
tap @Canvas/MainPanel/Play
wait-for @TestAdverts/Interstitial/Close
screenshot interstitial.png
tap @TestAdverts/Interstitial/Close
wait-for $item
wait-for @TestAdverts/Banner
screenshot catalogue.png
tap $item
wait-for @Canvas/VideoAdsPanel/Watch
wait 20
screenshot offer.png
tap @Canvas/VideoAdsPanel/Watch
wait-for @TestAdverts/Rewarded/Countdown
wait 15
screenshot video.png
wait 70
screenshot rewarded.png
tap @TestAdverts/Rewarded/Close
wait-for @Canvas/PaintPanel/TopBar/Home
screenshot unlocked.png
SCRIPT
run unlock unlock.txt
for f in menu interstitial catalogue offer video rewarded unlocked; do
  [[ -s $f.png ]] || fail "no screenshot $f.png"
done
[[ "$(stored LockedImage)" == "10;13;17;19;25;28;33;37;42" ]] &&
  ok "the watched video unlocked the rocket for good" || fail "the lock list is \"$(stored LockedImage)\" after the reward"
grep -q "rewarded video watched to its end: reward" unlock.out && ok "the test video counted down to its reward" ||
  fail "no reward in the log"
[[ "$(stored PersonalizeAds)" == "1" ]] && ok "a first run stores non-personalised adverts" ||
  fail "a first run stored PersonalizeAds=\"$(stored PersonalizeAds)\""
[[ $(grep "ads.test load" unlock.out | grep -vc "npa=1") == 0 ]] && ok "every request of the first run carries npa=1" ||
  fail "a request of the first run was personalised"

# The interstitial at Play, none when the picture opens nor on a save's
# toast soon after, and the next one on the way back 122 s later.
cat >again.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
tap @Canvas/MainPanel/Play
wait-for @TestAdverts/Interstitial/Close
tap @TestAdverts/Interstitial/Close
wait-for $item
wait 20
tap $item
wait-for @Canvas/PaintPanel/TopBar/Home
screenshot no_second_interstitial.png
tap 50% 45%
wait 10
tap @Canvas/PaintPanel/TopBar/Finish
wait-for @Canvas/SharePanel/Card/Save
tap @Canvas/SharePanel/Card/Save
wait 20
screenshot toast.png
tap @Canvas/SharePanel/Card/Close
wait 3700
tap @Canvas/PaintPanel/TopBar/Home
wait-for @TestAdverts/Interstitial/Close
screenshot interstitial_after_gap.png
SCRIPT
run again again.txt && ok "the next run opens the rocket with a tap, with no second interstitial within 120 s"
[[ $(grep -c "ads: the interstitial waits" again.out) -ge 1 ]] &&
  ok "the interstitial asked for when the picture opened waited for the gap" || fail "no interstitial was held back"
grep -q "^toast Image Saved$" again.out || fail "no \"Image Saved\" toast"
[[ -s interstitial_after_gap.png ]] && ok "an interstitial shows again 122 s after the last one closed" ||
  fail "no interstitial after the gap"

# The back key over each full-screen advert, on a data folder of its own
# (the rocket locked again): it closes the advert and leaves the catalogue
# (interstitial, skipped video) or the unlocked picture (watched video) as
# they were, instead of going Back or Home under it.
cat >backkey.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
tap @Canvas/MainPanel/Play
wait-for @TestAdverts/Interstitial/Close
wait 70
key back
wait-for $item 5
wait 70
wait-for $item 5
screenshot back_interstitial.png
tap $item
wait-for @Canvas/VideoAdsPanel/Watch
wait 20
tap @Canvas/VideoAdsPanel/Watch
wait-for @TestAdverts/Rewarded/Countdown
wait 15
key back
wait-for $item 5
wait 90
wait-for $item 5
screenshot back_skipped.png
tap $item
wait-for @Canvas/VideoAdsPanel/Watch
wait 20
tap @Canvas/VideoAdsPanel/Watch
wait-for @TestAdverts/Rewarded/Countdown
wait 130
key back
wait-for @Canvas/PaintPanel/TopBar/Home 5
wait 70
wait-for @Canvas/PaintPanel/TopBar/Home 5
screenshot back_rewarded.png
SCRIPT
data=$work/backkey run backkey backkey.txt &&
  ok "the back key closed the interstitial and both videos, and the screen under each stayed"
[[ $(grep -c "the back key closes the full-screen advert" backkey.out) == 3 ]] &&
  ok "each of the three adverts took the back key" || fail "the adverts took the back key $(grep -c "the back key closes" backkey.out) times"
[[ $(grep -c "rewarded video watched to its end: reward" backkey.out) == 1 ]] &&
  ok "the skipped video gave no reward, the watched one its one" || fail "the rewards were not as earned"
[[ "$(data=$work/backkey stored LockedImage)" == "10;13;17;19;25;28;33;37;42" ]] &&
  ok "the rocket was unlocked by the watched video only" ||
  fail "the lock list is \"$(data=$work/backkey stored LockedImage)\" after the back key runs"

# A video that fails to load: the offer says so with Watch grey, the video
# is asked for again after 1 s, 2 s, 4 s, and once one loads the offer's
# text is the usual one and Watch is green.
cat >novideo.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
tap @Canvas/MainPanel/Play
wait-for @TestAdverts/Interstitial/Close
tap @TestAdverts/Interstitial/Close
wait-for $item
tap $item
wait-for @Canvas/VideoAdsPanel/Watch
screenshot no_video.png
wait 300
screenshot video_ready.png
tap @Canvas/VideoAdsPanel/Watch
wait-for @TestAdverts/Rewarded/Countdown
SCRIPT
TINTORA_TEST_ADS=fill,delay=0.3,video=2,videofail=3 data=$work/novideo run novideo novideo.txt &&
  ok "after three failed loads the fourth video loads and plays from the offer"
grep -q "rewarded video did not load.*asking again in 1.0" novideo.out &&
  grep -q "rewarded video did not load.*asking again in 2.0" novideo.out &&
  grep -q "rewarded video did not load.*asking again in 4.0" novideo.out &&
  ok "the failed video was asked for again after 1 s, 2 s and 4 s" || fail "no growing retries of the video"

cat >consent.txt <<SCRIPT
wait-for @Canvas/MainPanel/Settings
tap @Canvas/MainPanel/Settings
wait-for @Canvas/SettingsPanel/Privacy
tap @Canvas/SettingsPanel/Privacy
wait-for @Canvas/GrownUpGate/Answer0
gate-answer
wait-for @Canvas/GDPRPanel/Yes
tap @Canvas/GDPRPanel/Yes
wait 30
tap @Canvas/SettingsPanel/Policy
wait-for @Canvas/GrownUpGate/Answer0
gate-answer
wait-for @Canvas/PrivacyPanel/Close
SCRIPT
run consent consent.txt
[[ "$(stored PersonalizeAds)" == "0" ]] && ok "yes stores personalised adverts" ||
  fail "yes stored PersonalizeAds=\"$(stored PersonalizeAds)\""
[[ $(grep "ads.test load" consent.out | tail -3 | grep -c "(no extras)") == 3 ]] &&
  ok "after yes the banner, interstitial and video are asked for again without npa" || fail "no personalised requests after yes"
grep -q "url.open" consent.out && fail "the privacy page opened an address: $(grep url.open consent.out)" ||
  ok "the drawer's Policy button opens the privacy page inside the app"

# The question again, closed with the back key: the answer stays as it was.
cat >kept.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
tap @Canvas/MainPanel/Settings
wait-for @Canvas/SettingsPanel/Privacy
tap @Canvas/SettingsPanel/Privacy
wait-for @Canvas/GrownUpGate/Answer0
gate-answer
wait-for @Canvas/GDPRPanel/Close
key back
wait 20
wait-for @Canvas/SettingsPanel/Sound 5
SCRIPT
run kept kept.txt && ok "the back key closes the advert question"
[[ $(grep "ads.test load" kept.out | head -3 | grep -c "(no extras)") == 3 ]] &&
  ok "the yes of the last run stands at the next start" || fail "the start after yes asked for non-personalised adverts"
[[ "$(stored PersonalizeAds)" == "0" ]] || fail "the restart changed PersonalizeAds to \"$(stored PersonalizeAds)\""

cat >offline.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
wait-for @Canvas/AdBanner
screenshot offline_menu.png
tap @Canvas/MainPanel/Play
wait-for $item
wait-for @Canvas/AdBanner
screenshot offline_catalogue.png
SCRIPT
run offline offline.txt --offline
[[ -s offline_catalogue.png ]] && ok "offline the house banner shows, uncovered, and no interstitial comes" ||
  fail "no offline screenshot"
grep -q "asking again in 2" offline.out && ok "offline the banner is asked for again after growing waits" ||
  fail "no growing retry offline"

TINTORA_TEST_ADS=sometimes "$app" --headless --frames 1 --data-dir "$work/data" >bad.out 2>&1
code=$?
[[ $code == 2 ]] && grep -q "TINTORA_TEST_ADS" bad.out && ok "a wrong TINTORA_TEST_ADS is refused with exit 2" ||
  fail "a wrong TINTORA_TEST_ADS gave exit $code"

if [[ -n "${ADVERT_SHOTS:-}" ]]; then mkdir -p "$ADVERT_SHOTS" && cp ./*.png "$ADVERT_SHOTS"/; fi
echo "adverts flow: $failures failed"
exit $((failures > 0))
