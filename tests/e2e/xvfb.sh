# Sourced by the tests that need a real X server: start_xvfb starts Xvfb on
# a free display (1280x1024) and exports DISPLAY; it is stopped on exit.
# Without Xvfb the test is skipped (exit 77, which CTest reports as skipped)
# with the reason.
need_tools() {  # need_tools TOOL...: skip unless every tool is installed
  local t
  for t in "$@"; do
    if ! command -v "$t" >/dev/null 2>&1; then
      echo "SKIPPED: $t is not installed (apt-get install ${XVFB_PACKAGE_OF[$t]:-$t}); this test needs a real X server"
      exit 77
    fi
  done
}
declare -A XVFB_PACKAGE_OF=([Xvfb]=xvfb [xdotool]=xdotool [openbox]=openbox [xprop]=x11-utils)

start_xvfb() {  # start_xvfb WORKDIR
  # The program draws every frame on Mesa's software renderer: a few threads
  # are plenty and leave the machine to the tests running beside it.
  export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
  # ./test runs everything else on SDL's offscreen driver; these need X.
  export SDL_VIDEODRIVER=x11
  local fdfile=$1/xvfb.display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" 2>"$1/xvfb.log" &
  XVFB_PID=$!
  local n=0
  while [[ ! -s $fdfile ]] && ((n < 100)); do
    sleep 0.1
    n=$((n + 1))
  done
  if [[ ! -s $fdfile ]]; then
    cat "$1/xvfb.log"
    echo "FAIL Xvfb did not start"
    exit 1
  fi
  export DISPLAY=:$(head -n1 "$fdfile")
}

# A window manager on the display, as on a desktop: full screen is the
# window manager's to grant (without one SDL only believes it is granted).
start_window_manager() {  # start_window_manager WORKDIR
  openbox --sm-disable >"$1/openbox.log" 2>&1 &
  WM_PID=$!
  local n=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ((n >= 100)); then
      cat "$1/openbox.log"
      echo "FAIL the window manager did not start"
      exit 1
    fi
    sleep 0.1
    n=$((n + 1))
  done
}

stop_xvfb() {
  [[ -n ${WM_PID:-} ]] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
  WM_PID=
  [[ -n ${XVFB_PID:-} ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}
