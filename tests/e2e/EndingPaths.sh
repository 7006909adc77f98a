#!/usr/bin/env bash
# Every way of ending the program leaves exactly one 0x00 as the last port byte: the close box (Alt+F4
# through the window manager), SIGTERM, SIGINT and SIGHUP.
source "$(dirname "$0")/lib.sh"

start_x
for way in alt+F4 TERM INT HUP; do
    start_app
    wait_trace "$STARTUP"
    if [ "$way" = alt+F4 ]; then
        close_with_alt_f4
    else
        kill -s "$way" "$APP_PID"
    fi
    wait_exit 0
    [ "$(trace_size)" -eq $((STARTUP + 1)) ] || fail "$way: trace has $(trace_size) bytes"
    expect_one_trailing_zero
    echo "ok: $way"
done
echo "PASS"
