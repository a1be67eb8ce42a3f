#!/usr/bin/env bash
# Builds the benchmarks and runs them under Wine (names may be given: tools/bench.sh ini_store).
set -euo pipefail
source "$(dirname "$0")/common.sh"

fx_build_all --target bench
trap fx_cleanup EXIT
fx_start_xvfb
fx_wine_env
cd "$fx_build/bin"
if [ $# -eq 0 ]; then set -- $(ls bench_*.exe | sed 's/^bench_//; s/\.exe$//'); fi
for name in "$@"; do
  echo "== $name"
  if [ -x "$fx_root/bench/$name.sh" ]; then bash "$fx_root/bench/$name.sh" "$fx_build"; else wine "./bench_$name.exe"; fi
done
