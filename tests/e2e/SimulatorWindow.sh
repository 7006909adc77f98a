#!/usr/bin/env bash
# With the simulator: its window opens beside Form1 without taking the focus, closing it leaves the
# program running, and closing Form1 while it is open ends the program.
source "$(dirname "$0")/lib.sh"

start_x
LCD_PORT=sim "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
FORM=$(wait_window Form1) || fail "Form1 did not appear"
sim=$(wait_window 'LCD-Simulator.*') || fail "the simulator window did not appear"
sleep 0.3
[ "$(xdotool getactivewindow)" = "$FORM" ] || fail "the simulator took the focus"

wmctrl -c 'LCD-Simulator' || fail "wmctrl could not close the simulator"
wait_window_gone 'LCD-Simulator.*'
kill -0 "$APP_PID" 2>/dev/null || fail "closing the simulator ended the program"

start_again() {
    LCD_PORT=sim "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    FORM=$(wait_window Form1) || fail "Form1 did not appear"
    wait_window 'LCD-Simulator.*' >/dev/null || fail "the simulator window did not appear"
}
click 584 28  # ende
wait_exit 0

start_again
close_with_alt_f4
wait_exit 0
echo "PASS"
