#!/usr/bin/env bash
# Port devices joined with '+'. sim+trace:FILE: the simulator window opens beside Form1, and the trace
# is complete and exact. ppdev:PATH+sim+trace:FILE with a port that refuses: the start-up's error box
# comes as with the port alone, while the simulator and the trace still get every byte. A bad
# combination: one line on stderr, exit status 2, no window. A start refused for a later device, by
# Project1 or lcdtool: the same, and the files named before it are as they were, byte for byte.
source "$(dirname "$0")/lib.sh"

start_x
start_app "sim+trace:$TRACE"
wait_window 'LCD-Simulator.*' >/dev/null || fail "the simulator window did not appear"
wait_trace "$STARTUP"
xdotool type --delay 20 "A"
click 584 28  # ende
wait_exit 0
[ "$(trace_size)" -eq $((STARTUP + $(wire_size text A) + 1)) ] || fail "trace has $(trace_size) bytes"
expect_one_trailing_zero
expect_trace_before_exit startup text A
echo "ok: sim+trace"

LCD_PORT="ppdev:/dev/null+sim+trace:$TRACE" "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
dismiss_error_box "the start-up"
FORM=$(wait_window Form1) || fail "Form1 did not open"
wait_window 'LCD-Simulator.*' >/dev/null || fail "the simulator window did not appear beside the refusing port"
activate "$FORM"
click 40 28  # Clear LCD: refused again, and still in the trace
dismiss_error_box "Clear LCD"
activate "$FORM"
click 584 28  # ende
wait_exit 0
# The start-up's first write, Clear LCD's first (its first command's D/C, low on lines left at 0x00)
# and the exit's 0x00: each refused by the port, each in the trace.
[ "$(trace_hex 0 100)" = "00 00 00" ] || fail "the trace beside the refusing port holds $(trace_hex 0 100)"
grep -q '^Project1: /dev/null: claim (PPCLAIM)' "$WORK/app.err" || fail "the port's reason is not on stderr"
echo "ok: a refusing port beside the simulator and a trace"

status=0
LCD_PORT="sim+trace:$TRACE+sim" QT_QPA_PLATFORM=offscreen "$PROJECT1" 2>"$WORK/err" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q 'sim comes at most once' "$WORK/err" ||
    fail "two simulators: status $status, stderr: $(cat "$WORK/err")"

printf 'an earlier run\000\377' >"$WORK/old.bin"
printf '$comment an earlier dump $end\n#0\n' >"$WORK/old.vcd"
cp "$WORK/old.bin" "$WORK/old.bin.before"
cp "$WORK/old.vcd" "$WORK/old.vcd.before"
# (The time limit only ends a program that, wrongly, went on to show its window.)
while IFS='|' read -r value says; do
    for program in "$PROJECT1" "$LCDTOOL text x"; do
        status=0
        # shellcheck disable=SC2086
        LCD_PORT="${value//DIR/$WORK}" QT_QPA_PLATFORM=offscreen timeout 60 $program 2>"$WORK/err" || status=$?
        [ "$status" -eq 2 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qF "$says" "$WORK/err" ||
            fail "$program on $value: status $status, stderr: $(cat "$WORK/err")"
        cmp -s "$WORK/old.bin" "$WORK/old.bin.before" && cmp -s "$WORK/old.vcd" "$WORK/old.vcd.before" ||
            fail "$program on $value: a file named before the refused device was changed"
        [ ! -e "$WORK/new.bin" ] || fail "$program on $value: a trace file was created"
    done
done <<'CASES'
trace:DIR/old.bin+vcd:DIR/old.vcd+io:0x70|io:0x70: no parallel port has this base address
vcd:DIR/old.vcd+trace:DIR/new.bin+trace:DIR/old.bin+trace:DIR/missing/t.bin|cannot create trace file
CASES
echo "ok: a start refused for a later device"
echo "PASS"
