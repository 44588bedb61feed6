# The set-up the kill tests share, sourced after `set -u`: $work, a folder
# of its own (TINTORA_E2E_KEEP=DIR keeps the screenshots, data folders and
# logs in DIR instead), removed at the end with the app of $pid killed;
# fail, which counts $failures; $item, the first catalogue thumbnail.
work=${TINTORA_E2E_KEEP:-$(mktemp -d)}
[[ -n ${TINTORA_E2E_KEEP:-} ]] && rm -rf "$work"
mkdir -p "$work"
trap 'kill -9 "${pid:-0}" 2>/dev/null; [[ -n ${TINTORA_E2E_KEEP:-} ]] || rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
item=@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0
