#!/usr/bin/env bash
# Saving and sharing in the real app, headless on a 540x960 window, under a
# home folder of its own: its user-dirs.dirs puts the pictures folder at
# ~/Bilder, and a stand-in picture viewer is installed for PNG files (the
# only program the share sheet can list). A finished picture is saved (it
# lands in ~/Bilder/Tintora, with a toast) and shared (the sheet lists the
# viewer, a choice is logged, as a run without a desktop starts nothing);
# the timelapse film goes the same way; with --deny-storage the rationale
# window shows and its "Yes" saves.
set -u
app=$(realpath "$1")
probe=$(realpath "$2")
# TINTORA_E2E_KEEP=DIR keeps the screenshots and logs in DIR to look at.
if [[ -n ${TINTORA_E2E_KEEP:-} ]]; then
  work=$TINTORA_E2E_KEEP
  rm -rf "$work" && mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
ok() { echo "ok   $1"; }

# The home folder, the viewer and a system data folder with only the MIME
# database (so that the type of a file is known, and no other program shows).
export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config" "$work/apps/applications" "$work/system"
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' >"$HOME/.config/user-dirs.dirs"
cat >"$work/apps/applications/tintora-test-viewer.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Test Picture Viewer
Exec=/bin/sh -c 'touch "$work/viewer-started"' %f
MimeType=image/png;
DESKTOP
printf '[MIME Cache]\nimage/png=tintora-test-viewer.desktop;\n' >"$work/apps/applications/mimeinfo.cache"
ln -s /usr/share/mime "$work/system/mime"
export XDG_DATA_HOME=$work/apps XDG_DATA_DIRS=$work/system
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

# finish_run NAME SCRIPT [APP-ARGS...]: opens picture 0, fills a region,
# finishes, waits for the finish panel, then plays SCRIPT; output in NAME.log.
# The menu may take many frames on a busy machine: the splash loads the main
# scene at the machine's pace while the frames run at a fixed step.
finish_run() {
  local name=$1 script=$2
  shift 2
  {
    printf 'wait-for @Canvas/MainPanel/Play 3000\ntap @Canvas/MainPanel/Play\n'
    printf 'wait-for @Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0\n'
    printf 'tap @Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0\n'
    printf 'wait-for @Canvas/PaintPanel/TopBar/Home\ntap @Canvas/PaintPanel/BottomBar/Fill\nwait 10\n'
    printf 'tap 50%% 45%%\nwait 10\ntap @Canvas/PaintPanel/TopBar/Finish\nwait 40\n'
    cat "$script"
  } >"$work/$name.script"
  (cd "$work" && "$app" --headless --window 540x960 --fixed-dt 0.033 --script "$work/$name.script" "$@") \
    >"$work/$name.log" 2>&1
  local code=$?
  if [[ $code -ne 0 ]]; then
    fail "$name: exit $code"
    cat "$work/$name.log"
  fi
  return $code
}
changed() { "$probe" changed "$work/$1" "$work/$2" "$3" "$4" "$5" "$6"; }
pictures=$HOME/Bilder/Tintora

# [SECTION] save, then share
cat >"$work/share.txt" <<'SCRIPT'
screenshot finish.png
tap @Canvas/SharePanel/Card/Save
wait 25
screenshot toast.png
wait 90
tap @Canvas/SharePanel/Card/Share
wait-for @Overlay/ShareSheet/Card/Apps/Viewport/Content/App0
wait 10
screenshot sheet.png
tap @Overlay/ShareSheet/Card/Apps/Viewport/Content/App0
wait 20
tap @Canvas/SharePanel/Card/Share
wait-for @Overlay/ShareSheet/Card/OpenFolder
tap @Overlay/ShareSheet/Card/OpenFolder
wait 20
screenshot closed.png
SCRIPT
if finish_run share "$work/share.txt" --data-dir "$work/data"; then
  saved=("$work"/data/My\ Art/My\ Art\ *.png)
  copied=("$pictures"/My\ Art\ *.png)
  if [[ ${#saved[@]} -eq 1 && -f ${saved[0]} && ${#copied[@]} -eq 1 && -f ${copied[0]} ]] &&
    cmp -s "${saved[0]}" "${copied[0]}" && [[ $(basename "${saved[0]}") == $(basename "${copied[0]}") ]]; then
    ok "the saved picture is in My Art and in the pictures folder that user-dirs.dirs names"
  else
    fail "the saved picture is not in $pictures: $(ls -R "$HOME" "$work/data" 2>&1 | tr '\n' ' ')"
  fi
  grep -q "^toast Image Saved$" "$work/share.log" && ok "the save says \"Image Saved\"" || fail "no \"Image Saved\" toast"
  read -r n _ <<<"$(changed finish.png toast.png 40 820 460 100)"
  [[ $n -gt 2000 ]] && ok "the toast shows near the bottom" || fail "the toast changed $n pixels"
  grep -q 'share.sheet "Select sharing app" 1 programs for .*/data/[0-9-]*_[0-9:]*_My Shared Art.png' "$work/share.log" &&
    ok "the share sheet offers the share file with the installed viewer" || fail "no share sheet line"
  grep -q "^share.launch tintora-test-viewer.desktop .*_My Shared Art.png$" "$work/share.log" &&
    ok "choosing the viewer hands it the file" || fail "the viewer was not chosen with the file"
  [[ ! -e $work/viewer-started ]] && ok "a run without a desktop starts no program" || fail "a program was started"
  grep -q "^url.open file://$work/data$" "$work/share.log" && ok "Open folder opens the data folder" ||
    fail "Open folder did not open file://$work/data"
  shared=("$work"/data/*_My\ Shared\ Art.png)
  [[ ${#shared[@]} -eq 1 && -f ${shared[0]} ]] && ok "one share file is left" || fail "share files: ${shared[*]}"
  read -r n _ <<<"$(changed finish.png sheet.png 60 200 420 500)"
  [[ $n -gt 20000 ]] && ok "the sheet covers the finish panel" || fail "the sheet changed $n pixels"
  read -r n _ <<<"$(changed finish.png closed.png 60 130 420 560)"
  [[ $n == 0 ]] && ok "the finish panel is back once the sheet closed" || fail "$n pixels differ after the sheet"
fi

# [SECTION] the film: the timelapse saved into My Art and copied into the
# pictures folder, with a toast; with the pictures folder in the way (a
# file where its Tintora folder goes) the toast says the film is in My Art.
cat >"$work/film.txt" <<'SCRIPT'
screenshot film-before.png
tap @Canvas/SharePanel/Card/Timelapse/Save
wait-file "My Art/Timelapse *.png" 100000
wait-for @Overlay/Toast 200
screenshot film.png
wait 60
SCRIPT
if finish_run film "$work/film.txt" --data-dir "$work/film.data"; then
  made=("$work"/film.data/My\ Art/Timelapse\ *.png)
  copied=("$pictures"/Timelapse\ *.png)
  if [[ ${#made[@]} -eq 1 && -f ${made[0]} && ${#copied[@]} -eq 1 && -f ${copied[0]} ]] &&
    cmp -s "${made[0]}" "${copied[0]}"; then
    ok "the film is in My Art and in the pictures folder"
  else
    fail "the film is not in $pictures: $(ls -R "$HOME" "$work/film.data" 2>&1 | tr '\n' ' ')"
  fi
  grep -q "^toast Film Saved$" "$work/film.log" && ok "the film's save says \"Film Saved\"" ||
    fail "no \"Film Saved\" toast"
  # The toast, over the finish panel (it lets taps through), shows whole.
  read -r n _ <<<"$(changed film-before.png film.png 40 750 460 80)"
  [[ $n -gt 2000 ]] && ok "the film's toast shows" || fail "the film's toast changed $n pixels"
fi
rm -rf "$pictures" && touch "$pictures"
if finish_run film-blocked "$work/film.txt" --data-dir "$work/film-blocked.data"; then
  made=("$work"/film-blocked.data/My\ Art/Timelapse\ *.png)
  [[ ${#made[@]} -eq 1 && -f ${made[0]} ]] && ok "a film the pictures folder cannot take stays in My Art" ||
    fail "films in My Art: ${made[*]}"
  grep -q "^toast The film could not go to your pictures. It is still in My Art.$" "$work/film-blocked.log" &&
    ok "the toast says the film is only in My Art" || fail "no toast for the film the pictures folder refused"
fi
rm -f "$pictures"

# [SECTION] the storage permission refused: the rationale window, and "Yes"
rm -rf "$pictures"
cat >"$work/deny.txt" <<'SCRIPT'
screenshot rationale.png
tap @Canvas/SharePanel/Card/Save
wait 10
tap 360 510
wait 60
SCRIPT
if finish_run deny "$work/deny.txt" --data-dir "$work/deny.data" --deny-storage; then
  if [[ -f $work/finish.png ]]; then
    # The window (its title, text and buttons), and the screen dimmed around it.
    read -r n _ <<<"$(changed finish.png rationale.png 120 430 300 100)"
    read -r m _ <<<"$(changed finish.png rationale.png 60 300 50 50)"
    [[ $n -gt 5000 && $m -gt 2000 ]] && ok "the rationale window shows in the middle of a dimmed screen" ||
      fail "the rationale window changed $n pixels, the screen around it $m"
  fi
  # Two requests: when the panel opened (refused) and at "Yes" (granted); a
  # tap on Save that went through the window would have asked a third time.
  requests=$(grep "^permission.request" "$work/deny.log" | sed 's/.* //' | tr '\n' ' ')
  [[ $requests == "refused granted " ]] &&
    ok "the permission is refused, asked again at \"Yes\" and granted; Save under the window did nothing" ||
    fail "the requests were answered: $requests"
  copied=("$pictures"/My\ Art\ *.png)
  [[ ${#copied[@]} -eq 1 && -f ${copied[0]} ]] && ok "\"Yes\" saves the picture" || fail "after \"Yes\": ${copied[*]}"
fi

echo "sharing: $failures failed"
exit $((failures > 0))
