#!/usr/bin/env bash
# Runs the association benchmark with Wine's desktop-menu mirror switched off: Wine answers each
# association-change notice by starting winemenubuilder, which rescans every association in the
# background and would be timed together with the engine. Windows has no such step.
set -euo pipefail
cd "$1/bin"
WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winemenubuilder.exe=d" wine ./bench_assoc.exe
