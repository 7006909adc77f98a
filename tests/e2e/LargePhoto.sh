#!/usr/bin/env bash
# A user loads a 109-megapixel JPEG photo, beyond what Qt loads, through the file dialog, clicks
# "Bild > S/W" and "Bild >LCD": the display shows the expected 84 x 48 picture.
source "$(dirname "$0")/lib.sh"

# A grid of 4 x 3 flat gray areas under grain, each dark or light: 12096 x 9024 pixels, so that every
# area (3024 x 3008) is exactly 42 x 32 pixels of the 168 x 96 preview and 21 x 16 of the display, and its
# edges lie on the JPEG's 16-pixel blocks, where the coding of one area does not spill into the next.
# Dark areas are grays 35 to 50, light ones 200 to 215; the grain (at most +-8 in each channel) and the
# JPEG coding at quality 90 move a pixel's gray by less than 20, far from the threshold 127 (the scroll
# bar's start position), so every 2 x 2 block's mean is on the known side of it.
width=12096 height=9024
areas=("#..." "##.#" ".#..")  # top row first; '#' dark
for row in "${areas[@]}"; do
    line=""
    for ((c = 0; c < 4; c++)); do
        [ "${row:c:1}" = "#" ] && line+="$((35 + 5 * c)) " || line+="$((200 + 5 * c)) "
    done
    echo "$line"
done >"$WORK/grays.txt"
"$LCDPHOTO" --quality 90 --grain 8 "$WORK/large photo.jpg" "${width}x$height" <"$WORK/grays.txt" ||
    fail "lcdphoto failed"
for ((y = 0; y < 48; y++)); do
    row=${areas[y / 16]} line=""
    for ((x = 0; x < 84; x++)); do line+=${row:x / 21:1}; done
    echo "$line"
done >"$WORK/expected.txt"

start_x
start_app
wait_trace "$STARTUP"

# As choose_picture, but a photo that the program cannot load brings up the error box (captioned
# Project1), which keeps Form1 from becoming active and the frame from being sent: that ends the test
# at once, saying so.
refused() { find_window Project1 >/dev/null; }
active_or_refused() { made_active "$FORM" || refused; }
open_picture "$WORK/large photo.jpg"
wait_until active_or_refused || fail "window $FORM did not become active"
refused && fail "the photo was not loaded: the program shows an error box"
click 344 28  # Bild > S/W
click 504 28  # Bild >LCD
frame=$(wire_size frame "$WORK/expected.txt")
frame_or_refused() { trace_has $((STARTUP + frame)) || refused; }
wait_until frame_or_refused || fail "trace has $(trace_size) bytes, expected at least $((STARTUP + frame))"
refused && fail "the photo was not loaded: the program shows an error box"
click 584 28  # ende
wait_exit 0

expect_frame_sent "$WORK/expected.txt"
echo "PASS"
