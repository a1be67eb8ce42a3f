#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine (run as root).
# Quick no-op when all is present: every step checks first and only then acts.
set -euo pipefail

DEPS_DIR=${FEXTOR_DEPS:-/opt/fextor-deps}
OPENSSL_PREFIX="$DEPS_DIR/openssl-mingw32"

log() { printf '[setup] %s\n' "$*" >&2; }

need_pkgs=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }

PKGS=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
      mingw-w64-i686-dev libz-mingw-w64-dev wine wine32:i386 xvfb xauth
      fonts-ipafont-gothic cmake ninja-build googletest dpkg-dev perl make
      locales gzip x11-apps x11-utils netpbm)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  log "adding the i386 architecture (needed for 32-bit Wine)"
  dpkg --add-architecture i386
  rm -f /var/lib/apt/fextor-updated
fi

for p in "${PKGS[@]}"; do have_pkg "$p" || need_pkgs+=("$p"); done

# Source entries are derived from the machine's own binary entries, so no mirror is named here.
enable_sources() {
  local codename out=/etc/apt/sources.list.d/fextor-deb-src.sources
  [ -f "$out" ] && return 0
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  log "deriving deb-src entries from the apt configuration"
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # one deb822 stanza per paragraph; keep Debian's own stanzas (suites of this release)
      awk -v cn="$codename" 'BEGIN{RS=""; ORS="\n\n"}
        $0 ~ /(^|\n)Types:[^\n]*deb/ && $0 ~ ("Suites:[^\n]*" cn) && $0 !~ /Types:[^\n]*deb-src/ {
          gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep -F "$codename" | sed -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?/deb-src \1/' \
        | awk '{print "# one-line source\n" $0}' > /etc/apt/sources.list.d/fextor-deb-src.list || true
    fi
  } > "$out"
  rm -f /var/lib/apt/fextor-updated
}

apt_update() {
  if [ ! -f /var/lib/apt/fextor-updated ]; then
    log "apt-get update"
    apt-get update -qq
    touch /var/lib/apt/fextor-updated
  fi
}

if [ ${#need_pkgs[@]} -gt 0 ]; then
  apt_update
  log "installing: ${need_pkgs[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need_pkgs[@]}" >/dev/null
fi

# ja_JP.UTF-8 makes Wine report the Japanese UI language
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  log "generating ja_JP.UTF-8"
  sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

# OpenSSL libcrypto for mingw, built once from Debian's source package and cached outside the clone
if [ ! -f "$OPENSSL_PREFIX/lib/libcrypto.a" ]; then
  enable_sources
  apt_update
  work=$(mktemp -d "$DEPS_DIR.build.XXXXXX" 2>/dev/null || { mkdir -p "$DEPS_DIR"; mktemp -d "$DEPS_DIR/build.XXXXXX"; })
  log "building OpenSSL libcrypto for i686-w64-mingw32 in $work"
  got=""
  for ver in $(apt-cache showsrc openssl | awk '/^Version:/{print $2}'); do
    if (cd "$work" && apt-get source -qq --download-only "openssl=$ver" >/dev/null 2>&1); then got=$ver; break; fi
  done
  [ -n "$got" ] || { log "no openssl source version could be downloaded"; exit 1; }
  (cd "$work" && dpkg-source -x --skip-patches ./openssl_*.dsc src >/dev/null)
  (
    cd "$work/src"
    ./Configure mingw no-shared no-tests no-engine no-dso \
      --cross-compile-prefix=i686-w64-mingw32- --prefix="$OPENSSL_PREFIX" \
      CC=gcc-posix CXX=g++-posix >/dev/null
    make -s -j"$(nproc)" build_generated >/dev/null
    make -s -j"$(nproc)" libcrypto.a >/dev/null
    mkdir -p "$OPENSSL_PREFIX/lib" "$OPENSSL_PREFIX/include"
    cp -r include/openssl "$OPENSSL_PREFIX/include/"
    cp libcrypto.a "$OPENSSL_PREFIX/lib/libcrypto.a.tmp"
    mv "$OPENSSL_PREFIX/lib/libcrypto.a.tmp" "$OPENSSL_PREFIX/lib/libcrypto.a"
    echo "$got" > "$OPENSSL_PREFIX/VERSION"
  )
  rm -rf "$work"
  log "OpenSSL $got cached in $OPENSSL_PREFIX"
fi
