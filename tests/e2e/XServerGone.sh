#!/usr/bin/env bash
# The X server going away under the running program: Qt gives up on the lost connection and ends the
# process, and the exit procedures still drive every port line low: exactly one 0x00 after the start-up.
source "$(dirname "$0")/lib.sh"

start_x
start_app
wait_trace "$STARTUP"
kill -s TERM "${X_PIDS[0]}"  # Xvfb: every client loses its connection
status=0
wait_until ended || fail "Project1 did not end when the X server went away"
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -ne 0 ] || fail "exit status 0: a lost display is not a normal end"
[ "$(trace_size)" -eq $((STARTUP + 1)) ] || fail "trace has $(trace_size) bytes, expected $((STARTUP + 1))"
expect_one_trailing_zero
echo "PASS (exit status $status)"
