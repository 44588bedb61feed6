#!/usr/bin/env bash
# The adverts of the real app on its built-in test network: the test banner
# under the menu and the catalogue, the interstitial on the way to the
# catalogue, a locked picture unlocked by watching the test video to its
# reward (still unlocked in the next run), the house banner offline, the
# consent answer (non-personalised until the user says yes, kept across
# runs), the privacy link, and a wrong TINTORA_TEST_ADS refused.
set -u
app=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }
run() {  # run NAME SCRIPT-FILE [OPTION...]: the app headless on the data folder
  local name=$1 script=$2
  shift 2
  TINTORA_DEBUG=1 "$app" --headless --fixed-dt 0.033 --data-dir "$work/data" --script "$script" "$@" \
    >"$work/$name.out" 2>&1
  local code=$?
  if [[ $code != 0 ]]; then
    fail "$name: exit $code"
    cat "$work/$name.out"
  fi
  return "$code"
}
stored() { sqlite3 "$work/data/prefs.db" "SELECT value FROM prefs WHERE key = '$1';" 2>/dev/null; }
loads() { grep -c "ads.test load $2" "$work/$1.out"; }
item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item4   # the rocket, locked

cd "$work"
export TINTORA_TEST_ADS=fill,delay=0.3,video=2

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

cat >again.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
tap @Canvas/MainPanel/Play
wait-for @TestAdverts/Interstitial/Close
tap @TestAdverts/Interstitial/Close
wait-for $item
wait 20
tap $item
wait-for @TestAdverts/Interstitial/Close
tap @TestAdverts/Interstitial/Close
wait-for @Canvas/PaintPanel/TopBar/Home
SCRIPT
run again again.txt && ok "the next run opens the rocket with a tap (after the interstitial)"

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

cat >kept.txt <<SCRIPT
wait-for @Canvas/MainPanel/Play
SCRIPT
run kept kept.txt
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
