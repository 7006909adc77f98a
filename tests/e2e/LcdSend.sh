#!/usr/bin/env bash
# lcdtool's sending commands, the real tool on trace:FILE with no X display: init sends the window's
# start-up with LCD_VOP and LCD_BIAS, text the window's cursor's bytes from a cell, clear what "Clear
# LCD" sends, picture the frame of a bitmap as lcdwire writes it; each call goes on from the last, so
# their traces one after the other show on the emulator what a script built up. --png looks without a
# port; --exit ends with the 0x00. Then the errors: a missing file and a bad picture with the window's
# texts, the simulator refused, a refused port write, bad arguments.
source "$(dirname "$0")/lib.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LCD_VOP LCD_BIAS
send() {
    local trace=$1
    shift
    LCD_PORT=trace:$trace "$LCDTOOL" "$@" 2>"$WORK/send.err" || fail "lcdtool $*: exit $?: $(cat "$WORK/send.err")"
    [ ! -s "$WORK/send.err" ] || fail "lcdtool $*: said $(cat "$WORK/send.err")"
}
# The bytes of lcdwire's steps after the lines a command begins from (idle after a command byte).
from_idle() { "$LCDWIRE" raw f9 "$@" | tail -c +2; }
same_bytes() { cmp -s "$1" "$2" || fail "$3: $(cmp "$1" "$2" 2>&1)"; }

LCD_VOP=0x3f LCD_BIAS=4 send "$WORK/1-init.bin" init
same_bytes "$WORK/1-init.bin" <("$LCDWIRE" startup 3f 4) "init with LCD_VOP=0x3f LCD_BIAS=4"

send "$WORK/2-text.bin" text --line 2 --column 3 "Hi there"
same_bytes "$WORK/2-text.bin" <(from_idle goto 18 2 text "Hi there") "text at line 2, cell 3"
send "$WORK/3-text.bin" text --line 0 "$(printf 'Zeile 1\nZeile 2')" "Zeile 3"
same_bytes "$WORK/3-text.bin" <(from_idle goto 0 0 text "Zeile 1" goto 0 1 text "Zeile 2" goto 0 2 text "Zeile 3") \
    "text over three lines"
cat "$WORK"/1-init.bin "$WORK"/2-text.bin "$WORK"/3-text.bin >"$WORK/session.bin"
"$LCDWIRE" startup 3f 4 raw f9 goto 18 2 text "Hi there" raw f9 goto 0 0 text "Zeile 1" goto 0 1 text "Zeile 2" \
    goto 0 2 text "Zeile 3" >"$WORK/expected-session.bin"
diff <("$LCDTOOL" show "$WORK/expected-session.bin") <("$LCDTOOL" show "$WORK/session.bin") >"$WORK/session.diff" ||
    fail "the display after init and two texts: $(head -5 "$WORK/session.diff")"
state=$("$LCDTOOL" show --state "$WORK/session.bin")
grep -qx 'violations 0' <<<"$state" || fail "protocol violations in the session: $(head -6 <<<"$state")"

send "$WORK/4-clear.bin" clear
same_bytes "$WORK/4-clear.bin" <(from_idle clear goto 0 0) "clear"

# A picture of black and white only: the threshold keeps it as it is, and lcdwire writes its frame.
awk 'BEGIN { for (y = 0; y < 48; y++) { line = ""; for (x = 0; x < 84; x++) {
        dark = (x < 42) != (y < 24) || (x - y) % 9 == 0; line = line (x ? " " : "") (dark ? "000000" : "ffffff")
    } print line } }' >"$WORK/picture.txt"
"$LCDBITMAP" "$WORK/picture.bmp" <"$WORK/picture.txt" || fail "lcdbitmap failed"
sed 's/000000/#/g; s/ffffff/./g; s/ //g' "$WORK/picture.txt" >"$WORK/picture.screen"
send "$WORK/5-picture.bin" picture "$WORK/picture.bmp"
same_bytes "$WORK/5-picture.bin" <(from_idle frame "$WORK/picture.screen") "picture"
cat "$WORK"/1-init.bin "$WORK"/5-picture.bin >"$WORK/shown.bin"
diff "$WORK/picture.screen" <("$LCDTOOL" show "$WORK/shown.bin") >/dev/null || fail "the display does not show the picture"
# Inverted, the same frame with dark and light swapped.
send "$WORK/6-inverted.bin" picture --invert "$WORK/picture.bmp"
tr '#.' '.#' <"$WORK/picture.screen" >"$WORK/inverted.screen"
same_bytes "$WORK/6-inverted.bin" <(from_idle frame "$WORK/inverted.screen") "picture --invert"

# --png without LCD_PORT: only a look, no port; --exit: the exit hook's 0x00 last.
(unset LCD_PORT; "$LCDTOOL" picture "$WORK/picture.bmp" --dither bayer4 --png "$WORK/look.png" --scale 4) ||
    fail "picture --png without LCD_PORT failed"
file "$WORK/look.png" | grep -q 'PNG image data, 336 x 192' || fail "png: $(file "$WORK/look.png")"
send "$WORK/7-exit.bin" text --exit x
same_bytes "$WORK/7-exit.bin" <(from_idle goto 0 0 text x raw 00) "text --exit"

# Errors: one line on stderr, the status, and nothing written to the port.
expect_error() {
    local status=$1 message=$2 got=0
    shift 2
    rm -f "$TRACE"
    "$@" >/dev/null 2>"$WORK/error.err" || got=$?
    [ "$got" -eq "$status" ] || fail "$*: exit $got, expected $status: $(cat "$WORK/error.err")"
    grep -qF -- "$message" "$WORK/error.err" || fail "$*: said $(cat "$WORK/error.err"), expected $message"
}
printf 'BX not a bitmap' >"$WORK/bad.bmp"
expect_error 1 "lcdtool: Datei $WORK/missing.bmp kann nicht geöffnet werden." \
    env LCD_PORT="trace:$TRACE" "$LCDTOOL" picture "$WORK/missing.bmp"
[ ! -e "$TRACE" ] || fail "a picture that cannot be loaded opened the port"
expect_error 1 "lcdtool: Bitmap ist ungültig." env LCD_PORT="trace:$TRACE" "$LCDTOOL" picture "$WORK/bad.bmp"
expect_error 2 'lcdtool: LCD_PORT="sim": lcdtool has no window to show the simulator in' \
    env LCD_PORT=sim "$LCDTOOL" text hallo
expect_error 2 'lcdtool: LCD_PORT="sim+trace:' env LCD_PORT="sim+trace:$TRACE" "$LCDTOOL" clear
[ ! -e "$TRACE" ] || fail "the simulator refused, but the trace beside it was made"
expect_error 1 "lcdtool: /dev/null: claim (PPCLAIM)" env LCD_PORT=ppdev:/dev/null "$LCDTOOL" init
for args in "text" "text --line 6 x" "text --column 14 x" "text --line" "text --loud x" "init now" \
    "clear --line 1" "picture" "picture a.bmp b.bmp" "picture --dither floyd a.bmp" "picture --threshold 101 a.bmp" \
    "picture --scale 2 a.bmp" "picture --png" "picture --sample bogus a.bmp" "picture --sample"; do
    # shellcheck disable=SC2086
    expect_error 2 "usage: lcdtool" env LCD_PORT="trace:$TRACE" "$LCDTOOL" $args
    [ ! -e "$TRACE" ] || fail "lcdtool $args: bad arguments, but the port was opened"
done
"$LCDTOOL" --help >"$WORK/help.txt"
for command in init clear text picture; do
    grep -q "^       lcdtool $command " "$WORK/help.txt" || fail "--help shows no usage of $command"
done
echo "PASS"
