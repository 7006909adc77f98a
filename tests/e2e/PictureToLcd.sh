#!/usr/bin/env bash
# A user loads a 168 x 96 bitmap by typing its path into the file dialog, moves the threshold with the
# keyboard, clicks "Bild > S/W" and "Bild >LCD": the display shows the expected 84 x 48 picture.
source "$(dirname "$0")/lib.sh"

# Every 2 x 2 block of the bitmap one gray (channels differing, their mean the gray), spread over the
# threshold range; the expected display: dark where the gray is not above the threshold. lcdbitmap
# writes the bitmap from its pixels as text.
threshold=$((63 + 77))  # position 50, two pages down (5 each), three lines down
for ((y = 0; y < 48; y++)); do
    row="" line=""
    for ((x = 0; x < 84; x++)); do
        gray=$((60 + (x * 5 + y * 11) % 140))
        printf -v pixel '%02x%02x%02x' $((gray - 3)) $((gray + 3)) "$gray"  # red, green, blue
        row+="$pixel $pixel "
        ((gray <= threshold)) && line+="#" || line+="."
    done
    printf '%s\n%s\n' "$row" "$row" >&3
    echo "$line"
done >"$WORK/expected.txt" 3>"$WORK/picture.txt"
"$LCDBITMAP" "$WORK/Bild mit Leerzeichen.bmp" <"$WORK/picture.txt" || fail "lcdbitmap failed"

start_x
start_app
wait_trace "$STARTUP"

choose_picture "$WORK/Bild mit Leerzeichen.bmp"
click 344 28  # Bild > S/W at the start position; gives the button the focus
xdotool key Tab Page_Down Page_Down Down Down Down  # Tab: on to the scroll bar
click 344 28  # Bild > S/W
click 504 28  # Bild >LCD
frame=$(wire_size frame "$WORK/expected.txt")
wait_trace $((STARTUP + frame))
click 584 28  # ende
wait_exit 0

expect_frame_sent "$WORK/expected.txt"
echo "PASS"
