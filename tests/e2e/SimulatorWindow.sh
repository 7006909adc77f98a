#!/usr/bin/env bash
# With the simulator: its window opens beside Form1 without covering it (also at 150 % scale) and without
# taking the focus, closing it leaves the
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

# The frame of window $1 as the window manager drew it: "left top right bottom" (right and bottom
# exclusive), from the client area's place and size and the decoration openbox puts round it.
frame_of() {
    local info extents x y w h
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") && y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") &&
        w=$(sed -n 's/^ *Width: *//p' <<<"$info") && h=$(sed -n 's/^ *Height: *//p' <<<"$info") || return 1
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    # Not decorated yet: the frame is not known.
    [[ "$extents" =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+)$ ]] || return 1
    echo "$((x - BASH_REMATCH[1])) $((y - BASH_REMATCH[3])) $((x + w + BASH_REMATCH[2])) $((y + h + BASH_REMATCH[4]))"
}
# Both frames are known, the simulator's lies on the 1280 x 800 screen and does not intersect Form1's;
# only where no side of Form1 has room for it, it takes a corner of the screen instead (to a few pixels:
# it keeps a pixel's margin, and at 150 % the one-pixel decoration is two thirds of a pixel to Qt).
placed_beside() {
    local f s sw sh gap=16
    f=($(frame_of "$FORM")) && s=($(frame_of "$SIM")) || return 1
    [ "${s[0]}" -ge 0 ] && [ "${s[1]}" -ge 0 ] && [ "${s[2]}" -le 1280 ] && [ "${s[3]}" -le 800 ] || return 1
    [ "${s[0]}" -ge "${f[2]}" ] || [ "${s[2]}" -le "${f[0]}" ] || [ "${s[1]}" -ge "${f[3]}" ] || [ "${s[3]}" -le "${f[1]}" ] &&
        return 0
    sw=$((s[2] - s[0] + gap)) sh=$((s[3] - s[1] + gap))
    [ $((1280 - f[2])) -lt "$sw" ] && [ "${f[0]}" -lt "$sw" ] && [ $((800 - f[3])) -lt "$sh" ] && [ "${f[1]}" -lt "$sh" ] &&
        { [ "${s[0]}" -le 3 ] || [ "${s[2]}" -ge 1277 ]; } && { [ "${s[1]}" -le 3 ] || [ "${s[3]}" -ge 797 ]; }
}
expect_placed_beside() {
    # The simulator is placed again once openbox has decorated both windows.
    wait_until placed_beside || fail "the simulator covers Form1 or leaves the screen: Form1 $(frame_of "$FORM"), simulator $(frame_of "$SIM")"
    openbox_sync
    placed_beside || fail "after openbox was done the simulator covers Form1: Form1 $(frame_of "$FORM"), simulator $(frame_of "$SIM")"
}
# The two frames, for the test's log.
frames() { echo "$1: Form1 $(frame_of "$FORM"), simulator $(frame_of "$SIM")"; }

active_window() { xdotool getactivewindow 2>/dev/null; }
focus_given() {
    local active
    active=$(active_window) && { [ "$active" = "$FORM" ] || [ "$active" = "$SIM" ]; }
}
start_with_simulator env LCD_PORT=sim
expect_placed_beside
frames "100 %"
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

start_with_simulator env LCD_PORT=sim QT_SCALE_FACTOR=1.5
expect_placed_beside
frames "150 %"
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
