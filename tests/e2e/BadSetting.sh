#!/usr/bin/env bash
# An LCD_PORT that is none of the accepted forms: one line on stderr naming it, exit status 2, no
# window and no port write. A trace file that cannot be created: the same, at start-up. Either line stays
# one line whatever the value holds.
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

# Control characters in the value, and in a trace file's name taken from it, are shown escaped: the
# error stays one line, and the terminal's control sequence is not acted on.
status=0
LCD_PORT=$'par\nallel\e[2J' QT_QPA_PLATFORM=offscreen "$PROJECT1" 2>"$WORK/err" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qF 'LCD_PORT="par\nallel\x1b[2J"' "$WORK/err" ||
    { echo "FAIL: control characters in the value: $status $(cat -A "$WORK/err")"; exit 1; }
status=0
LCD_PORT=trace:$WORK/missing/$'a\tb\nc' QT_QPA_PLATFORM=offscreen "$PROJECT1" 2>"$WORK/err" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qF 'missing/a\tb\nc: ' "$WORK/err" ||
    { echo "FAIL: control characters in the trace file's name: $status $(cat -A "$WORK/err")"; exit 1; }
echo "PASS"
