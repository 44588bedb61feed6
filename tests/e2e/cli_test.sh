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

# Failures that stop the start: a line on stderr (and a message box where a
# display shows one, below), exit 1.
: >"$work/a-file"
check "data folder that cannot be made" 1 --headless --frames 3 --data-dir "$work/a-file/data"
grep -q "^tintora: no usable data folder: cannot create the data folder $work/a-file/data" "$work/out" ||
  { echo "FAIL: the data folder's problem is not said"; cat "$work/out"; failures=$((failures + 1)); }
# Without a display and without --headless the app does not run unseen on
# SDL's offscreen driver: it says why and stops.
env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$app" --frames 3 --data-dir "$work/data" >"$work/out" 2>&1
got=$?
if [[ $got -ne 1 ]] || ! grep -q "^tintora: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set.*--headless" "$work/out"; then
  echo "FAIL no display: exit $got, expected 1 and the reason"
  cat "$work/out"
  failures=$((failures + 1))
else
  echo "ok   no display"
fi
# SDL_VIDEODRIVER=offscreen (as this test runs) is a run without a window
# chosen on purpose, and runs. Not headless, it has the desktop's services:
# its reminder's timer goes into a home of its own.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" check "offscreen driver chosen" 0 --frames 3 --data-dir "$work/data"

# Under an X server the failure shows in a message box too, which waits for
# its button (Return presses it); a headless run shows none.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xwininfo >/dev/null; then
  (
    source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
    trap stop_xvfb EXIT
    start_xvfb "$work"
    box() { xwininfo -root -tree 2>/dev/null | awk '/"Tintora could not start"/ {print $1; exit}'; }
    timeout 60 "$app" --data-dir "$work/a-file/data" >"$work/boxed" 2>&1 &
    pid=$!
    n=0
    until [[ -n $(box) ]] || ((n >= 200)); do sleep 0.1; n=$((n + 1)); done
    id=$(box)
    if [[ -z $id ]]; then
      echo "FAIL: no message box for a failed start under X"
      kill "$pid" 2>/dev/null
      exit 1
    fi
    # Still waiting for the button: the box holds the app until it is read.
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: the app did not wait for the message box"; exit 1; }
    xdotool key --window "$id" Return 2>/dev/null
    wait "$pid"
    code=$?
    [[ $code -eq 1 ]] || { echo "FAIL: exit $code after the message box, expected 1"; cat "$work/boxed"; exit 1; }
    grep -q "^tintora: no usable data folder" "$work/boxed" || { echo "FAIL: the stderr line went"; exit 1; }
    timeout 60 "$app" --headless --data-dir "$work/a-file/data" >/dev/null 2>&1
    code=$?
    [[ $code -eq 1 && -z $(box) ]] || { echo "FAIL: a headless run showed a box or did not stop (exit $code)"; exit 1; }
    echo "ok   message box under X"
  ) || failures=$((failures + 1))
else
  echo "skip the message box check: no Xvfb, xdotool or xwininfo"
fi

echo "cli: $failures failed"
exit $((failures > 0))
