#!/usr/bin/env bash
# A trace FIFO that nobody reads yet: before any window, the program says on stderr that it waits for a
# reader of it. SIGTERM or SIGINT ends the wait: one more line, exit status 2. A reader that comes lets
# the program go on as usual: the start-up, and the 0x00 at the end. A VCD FIFO is named as a VCD file
# in both lines. A device after the FIFO that is refused: the start is refused at once, without a wait.
source "$(dirname "$0")/lib.sh"

export QT_QPA_PLATFORM=offscreen
FIFO=$WORK/trace.fifo
mkfifo "$FIFO"
waiting="Project1: trace file $FIFO is a FIFO without a reader; waiting for a program to read it"

# Starts Project1 on the FIFO (LCD_PORT as given, or trace:FIFO) and waits for its line about the wait
# (as given, or the trace file's).
start_waiting() {
    local line=${2:-$waiting}
    LCD_PORT=${1:-trace:$FIFO} "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    for _ in $(seq 200); do grep -qxF "$line" "$WORK/app.err" && return 0; sleep 0.05; done
    fail "no line about the wait for a reader: $(cat "$WORK/app.err")"
}

for signal in TERM INT; do
    start_waiting
    kill -s "$signal" "$APP_PID"
    wait_exit 2
    grep -qxF "Project1: trace file $FIFO: the wait for a reader was ended by a signal" "$WORK/app.err" ||
        fail "SIG$signal: no line about the end of the wait"
    [ "$(grep -c "^Project1:" "$WORK/app.err")" -eq 2 ] ||
        fail "SIG$signal: more of the program on stderr than the two lines"
    echo "ok: SIG$signal ends the wait"
done

start_waiting "vcd:$FIFO" "Project1: VCD file $FIFO is a FIFO without a reader; waiting for a program to read it"
kill -s TERM "$APP_PID"
wait_exit 2
grep -qxF "Project1: VCD file $FIFO: the wait for a reader was ended by a signal" "$WORK/app.err" ||
    fail "vcd: no line about the end of the wait: $(cat "$WORK/app.err")"
echo "ok: a VCD FIFO is named as such"

# (The time limit only ends a program that, wrongly, waits for the reader.)
status=0
LCD_PORT="trace:$FIFO+io:0x70" timeout 60 "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$WORK/app.err")" -eq 1 ] &&
    grep -q "^Project1: io:0x70: no parallel port has this base address" "$WORK/app.err" ||
    fail "a FIFO before a refused device: status $status, stderr: $(cat "$WORK/app.err")"
echo "ok: a FIFO before a refused device"

start_waiting
exec 3<"$FIFO"  # the reader comes
head -c "$STARTUP" <&3 >"$TRACE"
[ "$(trace_size)" -eq "$STARTUP" ] || fail "the reader got $(trace_size) bytes of the start-up"
kill -s TERM "$APP_PID"
wait_exit 0
cat <&3 >>"$TRACE"  # up to the end of the file, when the program has closed the FIFO
exec 3<&-
[ "$(trace_size)" -eq $((STARTUP + 1)) ] || fail "the reader got $(trace_size) bytes"
expect_trace_starts "00 e8 f8"
expect_one_trailing_zero
[ "$(grep -c "^Project1:" "$WORK/app.err")" -eq 1 ] || fail "more of the program on stderr than the line about the wait"
echo "ok: a reader that comes"
echo "PASS"
