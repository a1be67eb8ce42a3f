#!/usr/bin/env bash
# One real drag in the running program, driven by synthesised X mouse input (xdotool) under a
# private Xvfb: a row of the executables list onto the extension page (the command field gets the
# path and a quoted %1), then an icon of the icon list (the icon field gets "<path>,0").
# Screenshots land in build/screenshots/. Not part of ctest: it needs xdotool and the whole program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../../tools/common.sh"
command -v xdotool >/dev/null || { echo "xdotool is missing (Debian package xdotool)" >&2; exit 2; }

fx_build_all --target Fextor
trap fx_cleanup EXIT
fx_start_xvfb
fx_wine_env
shots="$fx_build/screenshots"
mkdir -p "$shots"
helper="$fx_build/real_drag_rects.exe"
i686-w64-mingw32-gcc -O2 -o "$helper" "$here/ControlRects.c"

# A data folder of the prefix's user with one extension and one executable; the previous one is
# put back afterwards.
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
data="$appdata/Fextor"
backup=""
if [ -e "$data" ]; then backup="$data.real_drag_backup.$$"; mv "$data" "$backup"; fi
restore() { rm -rf "$data"; if [ -n "$backup" ]; then mv "$backup" "$data"; fi; fx_cleanup; }
trap restore EXIT
mkdir -p "$data"
ext="fxdrag$$"
exe='C:\windows\system32\shell32.dll'
printf '[Exts]\r\nMax=1\r\nExt00="%s"\r\n[Files]\r\nMax=1\r\nFile00=%s\r\n' "$ext" "$exe" >"$data/Fxlink.ini"

wine "$fx_build/bin/Fextor.exe" >/dev/null 2>&1 </dev/null &
for _ in $(seq 1 300); do
  wine "$helper" rect 1003 >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 1
rect() { wine "$helper" rect "$1" 2>/dev/null | tr -d '\r'; }
text() { wine "$helper" text "$1" 2>/dev/null | tr -d '\r'; }
centre() { read -r x y w h <<<"$(rect "$1")"; echo "$((x + w / 2)) $((y + h / 2))"; }

# Select the extension: first row of the extension list.
read -r lx ly lw lh <<<"$(rect 1003)"
xdotool mousemove $((lx + 30)) $((ly + 10)) click 1
sleep 1.5

drag() {  # from x y to x y, a screenshot before the release
  xdotool mousemove "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.5
  for s in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * s / 8)) $(($2 + ($4 - $2) * s / 8)); sleep 0.15
  done
  sleep 0.5
  fx_screenshot "$shots/$5"
  xdotool mouseup 1; sleep 1
}

read -r fx fy fw fh <<<"$(rect 1000)"
read -r dx dy <<<"$(centre 1032)"
drag $((fx + 40)) $((fy + 8)) "$dx" "$dy" real_drag_row.png
command_text=$(text 1006)
echo "command field: $command_text"

read -r ix iy iw ih <<<"$(rect 1001)"
drag $((ix + 24)) $((iy + 20)) "$dx" "$dy" real_drag_icon.png
icon_text=$(text 1007)
echo "icon field: $icon_text"
fx_screenshot "$shots/real_drag_after.png"

ok=0
[ "$command_text" = "$exe \"%1\"" ] || { echo "FAIL: the row drag did not set the command" >&2; ok=1; }
[ "$icon_text" = "$exe,0" ] || { echo "FAIL: the icon drag did not set the icon" >&2; ok=1; }
[ $ok = 0 ] && echo "real drag: both drops arrived"
wineserver -k >/dev/null 2>&1 || true
exit $ok
