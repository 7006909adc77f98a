#!/usr/bin/env bash
# A user clicks "Clear LCD", then "ende": the trace starts with the reset pulse, holds one clear and
# home after the start-up, ends in a single 0x00, and the display was blank and homed before it.
source "$(dirname "$0")/lib.sh"

start_x
start_app
wait_trace 3
written=$(trace_size)
[ "$written" -eq "$STARTUP" ] || fail "start-up wrote $written bytes, expected $STARTUP"
expect_trace_starts "00 e8 f8"
# The window carries the program's own icon (128 x 128) for the title bar and the task bar, not Qt's.
# (Read whole first: grep -q would stop reading early, and xprop's broken pipe would fail the pipeline.)
icon=$(xprop -id "$FORM" _NET_WM_ICON)
grep -aq 'Icon (128 x 128)' <<<"$icon" || fail "Form1 does not carry the program's icon"

click 40 28   # Clear LCD
wait_trace $((STARTUP + $(wire_size clear goto 0 0)))
click 584 28  # ende
wait_exit 0

[ "$(trace_size)" -eq $((STARTUP + $(wire_size clear goto 0 0) + 1)) ] || fail "trace has $(trace_size) bytes"
expect_one_trailing_zero
expect_trace_before_exit startup clear goto 0 0
screen=$(screen_before_exit)
grep -qx 'x 0' <<<"$screen" && grep -qx 'y 0' <<<"$screen" && grep -qx 'mode normal' <<<"$screen" ||
    fail "display state: $(head -6 <<<"$screen")"
grep -q '#' <<<"$screen" && fail "display not blank"
echo "PASS"
