# Shared by tools/test.sh and tools/run.sh: configure and build, then a Wine prefix per build folder.
# Sourced, not run.

fx_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fx_build=${FEXTOR_BUILD:-$fx_root/build}

fx_build_all() {
  bash "$fx_root/tools/setup.sh"
  cmake -S "$fx_root" -B "$fx_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$fx_root/cmake/toolchain-i686-mingw.cmake" >/dev/null
  cmake --build "$fx_build" ${FEXTOR_TARGETS:+--target $FEXTOR_TARGETS} "$@"
}

fx_cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "${fx_xvfb_pid:-}" ]; then kill "$fx_xvfb_pid" >/dev/null 2>&1 || true; fi
}

# Starts an X server of our own unless told to use one.
fx_start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    fx_xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && { export DISPLAY=":$n"; return 0; }
      sleep 0.1
    done
    kill "$fx_xvfb_pid" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
}

fx_wine_env() {
  export WINEPREFIX="$fx_build/wineprefix"
  export WINEARCH=win32
  export WINEDEBUG=-all
  # No Mono/Gecko installer prompts; no winemenubuilder, which Wine starts on every association
  # change to mirror them into the host desktop (Windows has no such step, and it only slows runs).
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "[wine] creating the prefix $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1 </dev/null || true
  fi
  # A persistent server, warmed up with every standard stream detached, keeps Wine's background
  # services from holding a test's output pipe open.
  wineserver -p >/dev/null 2>&1 </dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  # The desktop process starts with the first program that touches user32. Started inside a test,
  # ctest ends it with the test and the next test pays a second to start it again; started here,
  # it lives as long as the server.
  if [ -n "${DISPLAY:-}" ]; then wine rundll32.exe >/dev/null 2>&1 </dev/null || true; fi
}

# Writes a PNG of the X display, or of the part given as WxH+X+Y. netpbm brings no fonts, where
# ImageMagick pulls in a CJK fallback font without Latin letters that Wine then prefers for
# Shift-JIS fonts in an English locale, turning every English text into boxes.
fx_screenshot() {
  local out=$1 geometry=${2:-} w h x y
  if [[ "$geometry" =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]]; then
    w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [ "$x" -ge 0 ] || x=0
    [ "$y" -ge 0 ] || y=0
    xwd -root -display "$DISPLAY" -silent | xwdtopnm 2>/dev/null \
      | pamcut -left "$x" -top "$y" -width "$w" -height "$h" | pnmtopng > "$out"
  else
    xwd -root -display "$DISPLAY" -silent | xwdtopnm 2>/dev/null | pnmtopng > "$out"
  fi
}
