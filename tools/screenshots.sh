#!/usr/bin/env bash
# Renews the README's screenshots: the main window and the simulator window, under a private Xvfb.
# A picture is loaded, converted and sent to the display, then a few words are typed over it; last,
# "Bild laden"'s file dialog, in the picture's folder, to show Qt's German texts.
# Usage: tools/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v convert >/dev/null || { echo "needs imagemagick (apt-get install imagemagick)" >&2; exit 2; }

repo=$(pwd)
export PROJECT1=$repo/$build/src/Project1 LCDTOOL=$repo/$build/src/lcdtool LCDWIRE=$repo/$build/tests/lcdwire
source tests/e2e/lib.sh

# A picture with large shapes, so that the 84 x 48 result reads well.
convert -size 336x192 radial-gradient:white-gray20 \
    -fill black -draw "circle 250,96 250,40" -fill white -draw "rectangle 30,130 150,170" \
    BMP3:"$WORK/Bild.bmp"

start_x
cd "$WORK"  # the file dialog opens in the program's working folder, which holds the picture
start_app sim
sim=$(wait_window 'LCD-Simulator.*') || fail "no simulator window"

choose_picture "$WORK/Bild.bmp"
click 344 28  # Bild > S/W
xdotool key Tab Page_Down Page_Down  # the threshold, two pages down
click 344 28
click 504 28  # Bild >LCD
click 104 28  # into the input box
xdotool type --delay 30 "Hallo Welt"
# The windows once they have settled: two shots in a row, each taken while the program waits in its
# message loop, show the same pixels.
pixels() { import -window "$1" -depth 8 "rgb:$2"; }
settled() {
    wait_until idle || fail "Project1 stays busy"
    pixels "$FORM" "$WORK/main.now" && pixels "$sim" "$WORK/sim.now"
    if cmp -s "$WORK/main.now" "$WORK/main.rgb" && cmp -s "$WORK/sim.now" "$WORK/sim.rgb"; then return 0; fi
    mv "$WORK/main.now" "$WORK/main.rgb" && mv "$WORK/sim.now" "$WORK/sim.rgb"
    return 1
}
wait_until settled || fail "the windows do not settle"
import -window "$FORM" "$repo/docs/main-window.png"
import -window "$sim" "$repo/docs/simulator.png"

click 272 28  # Bild laden
dialog=$(wait_window "Öffnen") || fail "the file dialog did not appear"
activate "$dialog"
dialog_settled() {
    wait_until idle || fail "Project1 stays busy"
    pixels "$dialog" "$WORK/dialog.now"
    cmp -s "$WORK/dialog.now" "$WORK/dialog.rgb" && return 0
    mv "$WORK/dialog.now" "$WORK/dialog.rgb"
    return 1
}
wait_until dialog_settled || fail "the file dialog does not settle"
import -window "$dialog" "$repo/docs/file-dialog.png"
xdotool key Escape
wait_window_gone "Öffnen"
activate "$FORM"
click 584 28  # ende
wait_exit 0
echo "wrote docs/main-window.png docs/simulator.png docs/file-dialog.png"
