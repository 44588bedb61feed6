#!/usr/bin/env bash
# Exit codes, scripted input and screenshots of the tintora binary.
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME EXPECTED-CODE ARGS...
  local name=$1 want=$2
  shift 2
  "$app" "$@" >"$work/out" 2>&1
  local got=$?
  if [[ $got -ne $want ]]; then
    echo "FAIL $name: exit $got, expected $want"
    cat "$work/out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "unknown option" 2 --nope
check "bad window" 2 --window 10x10
check "missing script file" 2 --headless --script "$work/none.txt"

printf 'wait 2\nfly 1 2\n' >"$work/bad.txt"
check "unknown script command" 1 --headless --data-dir "$work/data" --script "$work/bad.txt"
grep -q "script line 2" "$work/out" || { echo "FAIL: the line number is not reported"; failures=$((failures + 1)); }

printf 'wait 2\ntap @No/Such/Object\n' >"$work/missing.txt"
check "missing object" 1 --headless --data-dir "$work/data" --script "$work/missing.txt"
grep -q "script line 2" "$work/out" || { echo "FAIL: the line number is not reported"; failures=$((failures + 1)); }

# The grown-up gate answered by the script: rate us then opens the software
# centre's page (logged by a headless run); a gate-answer with no gate on
# show fails its line.
cat >"$work/gate.txt" <<'SCRIPT'
wait-for @Canvas/MainPanel/RateUs 3000
tap @Canvas/MainPanel/RateUs
wait-for @Canvas/RateUsPanel/Rate
tap @Canvas/RateUsPanel/Rate
wait-for @Canvas/GrownUpGate/Answer0
gate-answer
wait 5
gate-answer
SCRIPT
check "gate-answer with no gate on show" 1 --headless --data-dir "$work/data" --script "$work/gate.txt"
grep -q "script line 8" "$work/out" || { echo "FAIL: the gate-answer's line is not reported"; failures=$((failures + 1)); }
grep -qx "url.open appstream:com.veltra.tintora" "$work/out" ||
  { echo "FAIL: the answered gate did not open the software centre's page"; cat "$work/out"; failures=$((failures + 1)); }

printf 'expect-file "My Art/*.png"\n' >"$work/expect.txt"
check "expect-file without a match" 1 --headless --data-dir "$work/data" --script "$work/expect.txt"
mkdir -p "$work/data/My Art" && : >"$work/data/My Art/a.png"
check "expect-file with a match" 0 --headless --data-dir "$work/data" --script "$work/expect.txt"

cat >"$work/play.txt" <<'SCRIPT'
wait 3
down 50% 50%
move 60% 55%
up
pinch 50% 50% 100
key back
screenshot mid.png
wait 2
quit
SCRIPT
pushd "$work" >/dev/null
check "scripted run" 0 --headless --fixed-dt 0.05 --data-dir "$work/data" --script "$work/play.txt" --screenshot "$work/final.png"
popd >/dev/null
for f in "$work/mid.png" "$work/final.png"; do
  if [[ "$(head -c 8 "$f" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]]; then
    echo "FAIL: $f is not a PNG"
    failures=$((failures + 1))
  fi
done

check "frames limit" 0 --headless --frames 5 --data-dir "$work/data"

check "unknown scene" 2 --headless --scene NoSuchScene --data-dir "$work/data"
grep -q 'no scene "NoSuchScene" (there is no NoSuchScene.json under ' "$work/out" ||
  { echo "FAIL: the unknown scene is not named"; cat "$work/out"; failures=$((failures + 1)); }
check "scene name that is a path" 2 --headless --scene ../Showcase --data-dir "$work/data"

# The showcase from its scene file, driven through its objects by name: a
# tool toggle, the slider, the sound switch (which keeps "SoundStatut").
stored() {  # stored DATA-DIR KEY: the value kept under KEY, or nothing
  sqlite3 "$1/prefs.db" "SELECT value FROM prefs WHERE key = '$2';" 2>/dev/null
}
cat >"$work/showcase.txt" <<'SCRIPT'
wait 5
tap @Canvas/Panel/Tools/Row/Fill
wait 3
tap @Canvas/Panel/Size/Slider
wait 3
tap @Canvas/Panel/Settings/SoundSwitchRow/SoundSwitch
wait 3
tap @Canvas/Panel/Buttons/Play
wait 3
SCRIPT
check "showcase scripted run" 0 --headless --fixed-dt 0.016 --scene Showcase --data-dir "$work/show" \
  --script "$work/showcase.txt" --screenshot "$work/showcase.png"
if command -v sqlite3 >/dev/null; then
  [[ "$(stored "$work/show" SoundStatut)" == "True" ]] || { echo "FAIL: the sound switch did not store SoundStatut=True"; failures=$((failures + 1)); }
  [[ "$(stored "$work/show" MusicStat)" == "false" ]] || { echo "FAIL: the first run did not store MusicStat=false"; failures=$((failures + 1)); }
  # A second run shows the stored state: tapping the switch again turns the effects back on.
  printf 'wait 5\ntap @Canvas/Panel/Settings/SoundSwitchRow/SoundSwitch\nwait 3\n' >"$work/again.txt"
  check "showcase second run" 0 --headless --fixed-dt 0.016 --scene Showcase --data-dir "$work/show" --script "$work/again.txt"
  [[ "$(stored "$work/show" SoundStatut)" == "False" ]] || { echo "FAIL: the stored state was not shown on the switch"; failures=$((failures + 1)); }
else
  echo "skip the stored settings checks: no sqlite3"
fi
printf 'wait 2\ntap @Canvas/Panel/NoSuchButton\n' >"$work/nobutton.txt"
check "showcase missing object" 1 --headless --scene Showcase --data-dir "$work/show" --script "$work/nobutton.txt"

echo "cli: $failures failed"
exit $((failures > 0))
