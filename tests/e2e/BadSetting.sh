#!/usr/bin/env bash
# An LCD_PORT that is none of the accepted forms: one line on stderr naming it, exit status 2, no
# window and no port write. A trace file that cannot be created: the same, at start-up.
set -euo pipefail
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

status=0
LCD_PORT=parallel QT_QPA_PLATFORM=offscreen "$PROJECT1" 2>"$WORK/err" || status=$?
[ "$status" -eq 2 ] || { echo "FAIL: exit status $status"; exit 1; }
[ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q '"parallel"' "$WORK/err" && grep -q 'trace:FILE' "$WORK/err" ||
    { echo "FAIL: stderr: $(cat "$WORK/err")"; exit 1; }

status=0
LCD_PORT=trace:$WORK/missing/trace.bin QT_QPA_PLATFORM=offscreen "$PROJECT1" 2>"$WORK/err" || status=$?
[ "$status" -eq 2 ] && grep -q "missing/trace.bin" "$WORK/err" || { echo "FAIL: $status $(cat "$WORK/err")"; exit 1; }
echo "PASS"
