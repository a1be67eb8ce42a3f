#!/usr/bin/env bash
# Builds everything and starts Fextor under Wine (on the current display, or a private Xvfb).
set -euo pipefail
source "$(dirname "$0")/common.sh"

fx_build_all
trap fx_cleanup EXIT
[ -n "${DISPLAY:-}" ] || fx_start_xvfb
fx_wine_env
exe="$fx_build/bin/Fextor.exe"
if [ ! -f "$exe" ]; then
  echo "Fextor.exe is not part of this build yet; the libraries and tests are in $fx_build/bin" >&2
  exit 1
fi
wine "$exe"
