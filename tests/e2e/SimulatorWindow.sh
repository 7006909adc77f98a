#!/usr/bin/env bash
# With the simulator: its window opens beside Form1 without taking the focus, closing it leaves the
# program running, and closing Form1 while it is open ends the program. Chosen by the program for want
# of a port, it says so on stderr; asked for with LCD_PORT=sim, it does not.
source "$(dirname "$0")/lib.sh"

start_x
start_with_simulator() {
    "$@" "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    FORM=$(wait_window Form1) || fail "Form1 did not appear"
    SIM=$(wait_window 'LCD-Simulator.*') || fail "the simulator window did not appear"
}

active_window() { xdotool getactivewindow 2>/dev/null; }
focus_given() {
    local active
    active=$(active_window) && { [ "$active" = "$FORM" ] || [ "$active" = "$SIM" ]; }
}
start_with_simulator env LCD_PORT=sim
! grep -q '^Project1: ' "$WORK/app.err" || fail "the simulator that LCD_PORT=sim asked for was explained on stderr"
# Once openbox has given the focus to one of the windows, and has done all it does for the simulator's,
# Form1 has it.
wait_until focus_given || fail "neither window got the focus"
openbox_sync
[ "$(active_window)" = "$FORM" ] && [ "$(xdotool getwindowfocus)" = "$FORM" ] || fail "the simulator took the focus"

wmctrl -i -c "$SIM" || fail "wmctrl could not close the simulator"
wait_window_gone 'LCD-Simulator.*'
# Back in its message loop after the close, the program is still there.
idle_or_ended() { ended || idle; }
wait_until idle_or_ended || fail "Project1 neither ended nor went back to its message loop"
ours "$APP_PID" && find_window Form1 >/dev/null || fail "closing the simulator ended the program"
click 584 28  # ende
wait_exit 0

start_with_simulator env LCD_PORT=sim
close_with_alt_f4
wait_exit 0

# LCD_PORT unset and no /dev/parport0: the simulator again, and one line on stderr that says why and how
# to choose a port.
if [ -e /dev/parport0 ]; then
    echo "this machine has /dev/parport0: the simulator is not chosen by itself"
else
    start_with_simulator env -u LCD_PORT
    # Qt may add warnings of its own; the program's lines begin with its name.
    notice='^Project1: /dev/parport0 not found; .*simulator.*LCD_PORT=ppdev:PATH'
    [ "$(grep -c '^Project1: ' "$WORK/app.err")" -eq 1 ] && grep -q "$notice" "$WORK/app.err" ||
        fail "stderr does not say in one line why the simulator is shown"
    close_with_alt_f4
    wait_exit 0
fi
echo "PASS"
