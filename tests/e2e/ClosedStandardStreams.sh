#!/usr/bin/env bash
# Started with standard input, output or error closed, the program opens them on /dev/null before
# anything else: the trace file never gets descriptor 0, 1 or 2, and Qt's diagnostics (all switched on
# here) never land in it. The trace equals, byte for byte, that of a run with all three open.
source "$(dirname "$0")/lib.sh"

export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.*=true'

# Starts Project1 with the descriptors $1 names closed.
start_closed() {
    case $1 in
        none) LCD_PORT=trace:$TRACE "$PROJECT1" </dev/null >/dev/null 2>"$WORK/app.err" & ;;
        stdin) LCD_PORT=trace:$TRACE "$PROJECT1" <&- >/dev/null 2>/dev/null & ;;
        stdout) LCD_PORT=trace:$TRACE "$PROJECT1" </dev/null >&- 2>/dev/null & ;;
        stderr) LCD_PORT=trace:$TRACE "$PROJECT1" </dev/null >/dev/null 2>&- & ;;
        all) LCD_PORT=trace:$TRACE "$PROJECT1" <&- >&- 2>&- & ;;
    esac
    APP_PID=$!
}

for closed in none stdin stdout stderr all; do
    rm -f "$TRACE" "$WORK/app.err"  # the last run's trace would pass for this one's start-up
    start_closed "$closed"
    wait_trace "$STARTUP"
    for fd in 0 1 2; do
        [ "$(readlink "/proc/$APP_PID/fd/$fd")" != "$TRACE" ] || fail "$closed closed: the trace file is descriptor $fd"
    done
    kill -s TERM "$APP_PID"
    wait_exit 0
    if [ "$closed" = none ]; then
        [ -s "$WORK/app.err" ] || fail "Qt's diagnostics are off, so the test shows nothing"
        [ "$(trace_size)" -eq $((STARTUP + 1)) ] || fail "the reference trace has $(trace_size) bytes"
        expect_one_trailing_zero
        cp "$TRACE" "$WORK/reference.bin"
    else
        cmp "$WORK/reference.bin" "$TRACE" || fail "$closed closed: the trace differs from the reference"
    fi
    echo "ok: $closed"
done
echo "PASS"
