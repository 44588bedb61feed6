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

echo "cli: $failures failed"
exit $((failures > 0))
