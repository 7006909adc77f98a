#!/usr/bin/env bash
# With the simulator: its window opens beside Form1 without taking the focus, closing it leaves the
# program running, and closing Form1 while it is open ends the program.
source "$(dirname "$0")/lib.sh"

start_x
start_with_simulator() {
    LCD_PORT=sim "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    FORM=$(wait_window Form1) || fail "Form1 did not appear"
    SIM=$(wait_window 'LCD-Simulator.*') || fail "the simulator window did not appear"
}

active_window() { xdotool getactivewindow 2>/dev/null; }
focus_given() {
    local active
    active=$(active_window) && { [ "$active" = "$FORM" ] || [ "$active" = "$SIM" ]; }
}
start_with_simulator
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

start_with_simulator
close_with_alt_f4
wait_exit 0
echo "PASS"
