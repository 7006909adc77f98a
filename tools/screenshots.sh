#!/usr/bin/env bash
# Renews the README's screenshots: the main window and the simulator window, under a private Xvfb.
# Usage: tools/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v import >/dev/null || { echo "needs imagemagick (apt-get install imagemagick)" >&2; exit 2; }

export PROJECT1=$build/src/Project1 LCDSCREEN=$build/tests/lcdscreen
source tests/e2e/lib.sh
start_x
start_app sim
sim=$(wait_window 'LCD-Simulator.*') || fail "no simulator window"
# A few characters, so the simulator shows something.
xdotool type --delay 30 "Hallo Welt"
sleep 0.5
import -window "$FORM" docs/main-window.png
import -window "$sim" docs/simulator.png
click 584 28
wait_exit 0
echo "wrote docs/main-window.png docs/simulator.png"
