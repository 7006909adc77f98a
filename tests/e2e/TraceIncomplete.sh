#!/usr/bin/env bash
# A trace file that stops taking bytes: the program carries on as if nothing had happened at the port
# (no error box, the buttons work), adds nothing more to the file, says once on stderr which file, why,
# and how many bytes it holds, and ends with exit status 1. A FIFO whose reader has gone is such a file
# (EPIPE, not the end of the program by SIGPIPE), also when only the exit procedure's last byte meets it.
source "$(dirname "$0")/lib.sh"

start_x

# Exactly one line on stderr says that the trace FILE is incomplete, why (REASON), and how many bytes
# (COUNT) it got.
expect_one_loss_line() {
    local lines
    lines=$(grep -c "incomplete" "$WORK/app.err" || true)
    [ "$lines" -eq 1 ] || fail "$lines lines about an incomplete trace on stderr"
    grep -qxF "Project1: trace file $1: $2; the trace is incomplete, only its first $3 bytes were written" \
        "$WORK/app.err" || fail "no line naming $1, \"$2\" and $3 bytes"
}

# No room on the device: every write fails, from the start-up's on. "ende" still ends the program, so
# no box waits for an answer.
start_app trace:/dev/full
click 40 28  # Clear LCD
click 40 28
click 584 28  # ende
wait_exit 1
expect_one_loss_line /dev/full "No space left on device" 0
echo "ok: no space left"

FIFO=$WORK/trace.fifo
mkfifo "$FIFO"

# The FIFO's reader takes the start-up and goes; "Clear LCD" then writes into a pipe nobody reads.
head -c "$STARTUP" <"$FIFO" >"$WORK/read.bin" &
reader=$!
start_app "trace:$FIFO"
wait "$reader" || fail "the start-up did not reach the reader"
click 40 28  # Clear LCD
click 40 28
click 584 28  # ende
wait_exit 1
expect_one_loss_line "$FIFO" "Broken pipe" "$STARTUP"
echo "ok: the reader went before a handler wrote"

# The reader goes after the start-up and nothing else is written before SIGTERM: only the last flush,
# of the exit procedure's 0x00 at the process end, fails, and the exit status still says so.
head -c "$STARTUP" <"$FIFO" >"$WORK/read.bin" &
reader=$!
start_app "trace:$FIFO"
wait "$reader" || fail "the start-up did not reach the reader"
kill -s TERM "$APP_PID"
wait_exit 1
expect_one_loss_line "$FIFO" "Broken pipe" "$STARTUP"
echo "ok: the reader went before the last byte"
echo "PASS"
