#!/usr/bin/env bash
# Regenerates the README's screenshots of Fextor's main window in English and Japanese
# (docs/fextor-en.png, docs/fextor-ja.png) through tools/run.sh's headless mode.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FEXTOR_BUILD:-$root/build}
for lang in en ja; do
  if [ "$lang" = ja ]; then locale=ja_JP.UTF-8; else locale=en_US.UTF-8; fi
  env -u DISPLAY LANG=$locale FEXTOR_SHOT_NAME=fextor-$lang.png bash "$root/tools/run.sh"
  cp "$build/screenshots/fextor-$lang.png" "$root/docs/fextor-$lang.png"
done
