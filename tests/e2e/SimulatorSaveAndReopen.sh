#!/usr/bin/env bash
# The simulator beside a trace (LCD_PORT=sim+trace:FILE). A user types a letter, saves the simulator's
# picture from its context menu with a name typed without ".png": NAME.png is written, nothing named
# NAME, and "Bild laden" loads it; "Bild > S/W" and "Bild >LCD" send back exactly the display that was
# saved. Then the user closes the simulator and presses F12 in Form1: the simulator is back, the display
# unchanged, and not a byte of the key is in the trace.
source "$(dirname "$0")/lib.sh"

cell=$(wire_size text A)

start_x
start_app "sim+trace:$TRACE"
SIM=$(wait_window 'LCD-Simulator.*') || fail "the simulator window did not appear"
wait_trace "$STARTUP"
activate "$FORM"
xdotool type --delay 20 "A"
wait_trace $((STARTUP + cell))
"$LCDTOOL" show "$TRACE" | tail -48 >"$WORK/saved.txt"
grep -q '#' "$WORK/saved.txt" || fail "the display shows no letter"

# The context menu's first entry, "Bild speichern (84 × 48) ...", clicked in the menu once it is there.
visible_windows() { xdotool search --all --onlyvisible --pid "$APP_PID" --name '' 2>/dev/null | sort; }
visible_windows >"$WORK/windows-before"
xdotool mousemove --window "$SIM" 100 100 click 3
menu=""
menu_shown() {
    menu=$(visible_windows | comm -13 "$WORK/windows-before" - | head -1)
    [ -n "$menu" ]
}
wait_until menu_shown || fail "the context menu did not appear"
xdotool mousemove --window "$menu" 30 12 click 1
dialog=$(wait_window 'Bild speichern') || fail "the save dialog did not appear"
activate "$dialog"
xdotool type --delay 20 "$WORK/gespeichert"
xdotool key Return
# Return may first close the completer's list, as in open_picture.
deadline=$((SECONDS + LIMIT))
until LIMIT=2 wait_until no_window 'Bild speichern'; do
    [ "$SECONDS" -lt "$deadline" ] ||
        fail "the save dialog ($dialog) is still there; windows: $(window_list); files: $(ls "$WORK" | xargs)"
    xdotool key --window "$dialog" Return 2>/dev/null || true
done
wait_until test -s "$WORK/gespeichert.png" || fail "gespeichert.png was not written: $(ls "$WORK")"
[ ! -e "$WORK/gespeichert" ] || fail "a file without the extension was written"

activate "$FORM"
choose_picture "$WORK/gespeichert.png"
click 344 28  # Bild > S/W
click 504 28  # Bild >LCD
frame=$(wire_size frame "$WORK/saved.txt")
wait_trace $((STARTUP + cell + frame))
"$LCDTOOL" show "$TRACE" | tail -48 >"$WORK/loaded.txt"
diff "$WORK/saved.txt" "$WORK/loaded.txt" >&2 || fail "the loaded picture is not the saved display"

# Closed, and back with F12; the trace holds what it held before.
before=$(trace_size)
wmctrl -i -c "$SIM" || fail "wmctrl could not close the simulator"
wait_window_gone 'LCD-Simulator.*'
activate "$FORM"
click 104 28  # into the input box: keys that type go to the display from there
activate "$FORM"
xdotool key F12
wait_window 'LCD-Simulator.*' >/dev/null || fail "F12 did not bring the simulator back"
wait_until idle || fail "Project1 did not go back to its message loop"
[ "$(trace_size)" -eq "$before" ] || fail "F12 wrote $(( $(trace_size) - before )) bytes to the port"
"$LCDTOOL" show "$TRACE" | tail -48 | diff "$WORK/loaded.txt" - >&2 || fail "the display changed"

click 584 28  # ende
wait_exit 0
[ "$(trace_size)" -eq $((before + 1)) ] || fail "trace has $(trace_size) bytes, expected $((before + 1))"
expect_trace_before_exit startup text A frame "$WORK/saved.txt"
echo PASS
