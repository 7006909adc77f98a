#!/usr/bin/env bash
# A user loads a 168 x 96 bitmap by typing its path into the file dialog, moves the threshold with the
# keyboard, clicks "Bild > S/W" and "Bild >LCD": the display shows the expected 84 x 48 picture.
source "$(dirname "$0")/lib.sh"

# Every 2 x 2 block of the bitmap one gray (channels differing, their mean the gray), spread over the
# threshold range; the expected display: dark where the gray is not above the threshold.
gray() { echo $((60 + ($1 * 5 + $2 * 11) % 140)); }
threshold=$((63 + 77))  # position 50, two pages down (5 each), three lines down
perl -e '
    my ($file) = @ARGV;
    my ($w, $h) = (168, 96);
    my $stride = $w * 3;
    my $data = "";
    for (my $y = $h - 1; $y >= 0; --$y) {  # bottom-up
        for my $x (0 .. $w - 1) {
            my $g = 60 + ((int($x / 2) * 5 + int($y / 2) * 11) % 140);
            $data .= pack("CCC", $g, $g + 3, $g - 3);  # blue, green, red
        }
    }
    open(my $out, ">:raw", $file) or die;
    print $out "BM", pack("VvvV", 54 + length($data), 0, 0, 54),
        pack("VVVvvVVVVVV", 40, $w, $h, 1, 24, 0, length($data), 2835, 2835, 0, 0), $data;
' "$WORK/Bild mit Leerzeichen.bmp"
for y in $(seq 0 47); do
    line=""
    for x in $(seq 0 83); do
        [ "$(gray "$x" "$y")" -le "$threshold" ] && line+="#" || line+="."
    done
    echo "$line"
done >"$WORK/expected.txt"

start_x
start_app
startup=$((3 + (5 + 6 * 86 + 4) * 27))
wait_trace "$startup"

choose_picture "$WORK/Bild mit Leerzeichen.bmp"
click 344 28  # Bild > S/W at the start position; gives the button the focus
xdotool key Tab Page_Down Page_Down Down Down Down  # Tab: on to the scroll bar
click 344 28  # Bild > S/W
click 504 28  # Bild >LCD
frame=$(((516 + 2 + 504 + 10 + 2) * 27))
wait_trace $((startup + frame))
click 584 28  # ende
wait_exit 0

[ "$(trace_size)" -eq $((startup + frame + 1)) ] || fail "trace has $(trace_size) bytes"
screen=$(screen_before_exit)
grep -qx 'violations 0' <<<"$screen" || fail "protocol violations: $(head -6 <<<"$screen")"
tail -48 <<<"$screen" >"$WORK/shown.txt"
diff "$WORK/expected.txt" "$WORK/shown.txt" >&2 || fail "the display does not show the expected picture"
echo "PASS"
