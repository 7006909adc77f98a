#!/usr/bin/env bash
# An LCD_PORT that is none of the accepted forms, an LCD_VOP or LCD_BIAS that is not a number in its
# range: one line on stderr naming it, exit status 2, no window and no port write. A trace file that cannot be created: the same, at start-up. Either line stays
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
# Each bad contrast value, with the port a trace file: the line names the variable, the value and the
# range, and the trace file is not even created. (The time limit only ends a program that, wrongly,
# went on to show its window.)
# A number too large is understood: its line says the range alone.
while IFS='|' read -r variable value range problem; do
    form=", decimal or hexadecimal with 0x"
    [ "$problem" = "is out of range" ] && form=""
    status=0
    timeout 60 env "$variable=$value" LCD_PORT=trace:$WORK/contrast.bin QT_QPA_PLATFORM=offscreen "$PROJECT1" 2>"$WORK/err" ||
        status=$?
    [ "$status" -eq 2 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] &&
        grep -qxF "Project1: $variable=\"$value\" $problem; use a number from $range$form" "$WORK/err" ||
        { echo "FAIL: $variable=$value: $status $(cat -A "$WORK/err")"; exit 1; }
    [ ! -e "$WORK/contrast.bin" ] || { echo "FAIL: $variable=$value: the trace file was created"; exit 1; }
done <<'CASES'
LCD_VOP|128|0 to 127|is out of range
LCD_VOP|0x80|0 to 127|is out of range
LCD_VOP|-1|0 to 127|is not understood
LCD_VOP|0x|0 to 127|is not understood
LCD_VOP|66k|0 to 127|is not understood
LCD_VOP|dark|0 to 127|is not understood
LCD_VOP|99999999999999999999|0 to 127|is out of range
LCD_BIAS|8|0 to 7|is out of range
LCD_BIAS|0x13|0 to 7|is out of range
LCD_BIAS| 3|0 to 7|is not understood
CASES
echo "PASS"
