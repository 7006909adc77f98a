#!/usr/bin/env bash
# SIGTERM while "Bild >LCD" is still putting its frame on the port: the handler finishes, and only then
# does the program end, with its single 0x00. The trace is a pipe of one page that the test does not
# read yet, so the program blocks in the middle of writing the transfer, and the signal surely arrives
# there. The interrupted run's trace must equal, byte for byte, that of an unhurried run of the same
# clicks ending with "ende", which is the start-up and the frame of the all-white result image.
source "$(dirname "$0")/lib.sh"

start_x

# The unhurried run.
start_app
wait_trace "$STARTUP"
click 504 28  # Bild >LCD
wait_trace $((STARTUP + 1))
click 584 28  # ende: handled after the transfer, whenever it comes
wait_exit 0
for _ in $(seq 48); do printf '%84s\n' '' | tr ' ' '.'; done >"$WORK/white.txt"
expect_trace_before_exit startup frame "$WORK/white.txt"
cp "$TRACE" "$WORK/reference.bin"
expected=$(stat -c %s "$WORK/reference.bin")

# The interrupted run. fd 3 keeps the pipe open for reading while nobody reads it; perl (Essential in
# Debian) shrinks it to one page (F_SETPIPE_SZ), far less than a frame transfer.
FIFO=$WORK/trace.fifo
mkfifo "$FIFO"
exec 3<>"$FIFO"
perl -e 'open(my $p, "+<", $ARGV[0]) or die "$!"; fcntl($p, 1031, 4096) or die "F_SETPIPE_SZ: $!"' "$FIFO" ||
    fail "cannot shrink the pipe"
head -c "$STARTUP" <&3 >"$WORK/interrupted.bin" &  # the start-up, so that the window opens
reader=$!
start_app "trace:$FIFO"
wait "$reader" || fail "the start-up did not reach the pipe"
click 504 28
blocked_in_write() { [[ "$(cat "/proc/$APP_PID/wchan" 2>/dev/null)" == *pipe_write* ]]; }
wait_until blocked_in_write || fail "Project1 never blocked writing the transfer to the pipe"
kill -s TERM "$APP_PID"
timeout "$LIMIT" head -c $((expected - STARTUP)) <&3 >>"$WORK/interrupted.bin" || fail "the pipe gave fewer than $expected bytes"
wait_exit 0
extra=$( { dd if=/dev/fd/3 iflag=nonblock status=none 2>/dev/null || true; } | wc -c)  # stops at the empty pipe
exec 3>&-
[ "$extra" -eq 0 ] || fail "$extra bytes after the expected end"
cmp "$WORK/reference.bin" "$WORK/interrupted.bin" || fail "the interrupted trace differs from the unhurried one"
TRACE=$WORK/interrupted.bin expect_one_trailing_zero
echo "PASS"
