#!/usr/bin/env bash
# A port that refuses (a ppdev path that is no parallel port): the start-up shows the port error, the
# window still opens, each later event that writes the port reports it again, with the reason on
# stderr, and "ende" ends the program normally.
source "$(dirname "$0")/lib.sh"

start_x
LCD_PORT=ppdev:/dev/null "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
# The start-up's error box comes before the window, which opens once it is closed.
dismiss_error_box "the start-up"
FORM=$(wait_window Form1) || fail "Form1 did not open"
activate "$FORM"

click 40 28  # Clear LCD: reported again
dismiss_error_box "Clear LCD"

activate "$FORM"
click 584 28  # ende
wait_exit 0
[ "$(grep -c '^Project1: /dev/null: claim (PPCLAIM)' "$WORK/app.err")" -ge 2 ] || fail "reason not on stderr"
echo "PASS"
