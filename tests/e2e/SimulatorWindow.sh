#!/usr/bin/env bash
# With the simulator: its window opens beside Form1 without taking the focus, closing it leaves the
# program running, and closing Form1 while it is open ends the program. Chosen by the program for want
# of a port, it says so on stderr; asked for with LCD_PORT=sim, it does not.
source "$(dirname "$0")/lib.sh"

start_x
LCD_PORT=sim "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
FORM=$(wait_window Form1) || fail "Form1 did not appear"
sim=$(wait_window 'LCD-Simulator.*') || fail "the simulator window did not appear"
! grep -q '^Project1: ' "$WORK/app.err" || fail "the simulator that LCD_PORT=sim asked for was explained on stderr"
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

# LCD_PORT unset and no /dev/parport0: the simulator again, and one line on stderr that says why and how
# to choose a port.
if [ -e /dev/parport0 ]; then
    echo "this machine has /dev/parport0: the simulator is not chosen by itself"
else
    env -u LCD_PORT "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    FORM=$(wait_window Form1) || fail "Form1 did not appear"
    wait_window 'LCD-Simulator.*' >/dev/null || fail "the simulator window did not appear"
    # Qt may add warnings of its own; the program's lines begin with its name.
    notice='^Project1: /dev/parport0 not found; .*simulator.*LCD_PORT=ppdev:PATH'
    [ "$(grep -c '^Project1: ' "$WORK/app.err")" -eq 1 ] && grep -q "$notice" "$WORK/app.err" ||
        fail "stderr does not say in one line why the simulator is shown"
    close_with_alt_f4
    wait_exit 0
fi
echo "PASS"
