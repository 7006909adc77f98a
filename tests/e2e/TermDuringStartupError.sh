#!/usr/bin/env bash
# SIGTERM while the start-up's error box is up (the port refused) ends the program the ordinary way:
# the box goes, the exit procedure runs (its port write is refused too and says so), exit status 0.
# Offscreen: the box is there once the reason is on stderr and the program waits in the box's loop.
source "$(dirname "$0")/lib.sh"

QT_QPA_PLATFORM=offscreen LCD_PORT=ppdev:/dev/null "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
box_up() { grep -q '^Project1: /dev/null: claim' "$WORK/app.err" && idle; }
wait_until box_up || fail "the start-up's error box did not come"
kill -TERM "$APP_PID"
wait_exit 0
grep -q '^Project1: port at exit: Priviligierte Instruktion' "$WORK/app.err" || fail "the exit procedure did not run"
echo "PASS"
