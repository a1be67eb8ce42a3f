#!/usr/bin/env bash
# Builds everything and runs every test under Wine inside a private Xvfb.
# Extra arguments go to ctest (for example: -R Base64).
set -euo pipefail
source "$(dirname "$0")/common.sh"

fx_build_all
trap fx_cleanup EXIT
fx_start_xvfb
fx_wine_env
cd "$fx_build"
# Wine's own loader process now and then dies of a host signal while a test program exits, after
# the test has passed; a test gets one more run before it counts as failed (a real fault fails twice).
ctest --output-on-failure --timeout 300 --repeat until-pass:2 "$@"
