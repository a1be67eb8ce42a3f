#!/usr/bin/env bash
# Builds everything and starts Fextor under Wine on the current display. Without a display it
# says so, starts Fextor in a private Xvfb, waits for the main window and writes a screenshot to
# build/screenshots/ (FEXTOR_SHOT_NAME names the file; LANG picks the UI language as usual).
set -euo pipefail
source "$(dirname "$0")/common.sh"

fx_build_all
trap fx_cleanup EXIT
headless=0
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: starting Fextor in a private X server and taking a screenshot instead." >&2
  headless=1
  fx_start_xvfb
fi
fx_wine_env
exe="$fx_build/bin/Fextor.exe"
if [ ! -f "$exe" ]; then
  echo "Fextor.exe is not part of this build yet; the libraries and tests are in $fx_build/bin" >&2
  exit 1
fi
if [ "$headless" = 0 ]; then
  wine "$exe"
  exit 0
fi

# The window's X title is its caption.
wine "$exe" >/dev/null 2>&1 </dev/null &
for _ in $(seq 1 300); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Fextor - File Type Associator"' && break
  sleep 0.1
done
if ! xwininfo -root -tree 2>/dev/null | grep -q '"Fextor - File Type Associator"'; then
  echo "Fextor's main window did not appear" >&2
  exit 1
fi
sleep "${FEXTOR_SHOT_DELAY:-2}"
mkdir -p "$fx_build/screenshots"
shot="$fx_build/screenshots/${FEXTOR_SHOT_NAME:-fextor.png}"
# Only the window: its X geometry ("630x824+0+0") from the window tree.
geometry=$(xwininfo -root -tree | grep '"Fextor - File Type Associator"' | head -1 | grep -o '[0-9]*x[0-9]*+[0-9-]*+[0-9-]*' | head -1)
fx_screenshot "$shot" "$geometry"
echo "Fextor's main window is up; screenshot: $shot"
