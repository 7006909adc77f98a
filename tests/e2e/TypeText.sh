#!/usr/bin/env bash
# A user types "Hallo Welt", clicks "neue Zeile", types more than a line, a Backspace and one more
# character: each key's cell goes out at once, the 15th key of the second line breaks to the third,
# Backspace counts a column and draws nothing, and the display shows the text in its cells
# (TypeText.screen, drawn from the font's table).
source "$(dirname "$0")/lib.sh"

cell=$(wire_size text A)   # one character's cell
goto=$(wire_size goto 0 1) # a line's address

start_x
start_app
wait_trace 3
wait_trace $STARTUP

xdotool type --delay 20 "Hallo Welt"
expected=$((STARTUP + 10 * cell))
wait_trace $expected

click 168 28   # neue Zeile, which gives the focus back to the input box
expected=$((expected + goto))
wait_trace $expected

xdotool type --delay 20 "Zeile zwei ist lang"   # 14 keys fill the line, the 15th breaks
expected=$((expected + 19 * cell + goto))
wait_trace $expected
xdotool key BackSpace
xdotool type --delay 20 "!"
expected=$((expected + cell))
wait_trace $expected

click 584 28  # ende
wait_exit 0
[ "$(trace_size)" -eq $((expected + 1)) ] || fail "trace has $(trace_size) bytes, expected $((expected + 1))"

screen=$(screen_before_exit)
grep -qx 'x 36' <<<"$screen" && grep -qx 'y 2' <<<"$screen" && grep -qx 'violations 0' <<<"$screen" ||
    fail "display state: $(head -6 <<<"$screen")"
diff <(tail -n 48 <<<"$screen") "$(dirname "$0")/TypeText.screen" >"$WORK/screen.diff" ||
    fail "display differs from TypeText.screen:
$(cat "$WORK/screen.diff")"
echo "PASS"
