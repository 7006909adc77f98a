#!/usr/bin/env bash
# lcdtool contrast in a pseudo-terminal (script), its keys given as a terminal sends them: each step
# sends the set-up commands with the new Vop, bias and temperature coefficient at once; Enter prints the
# settings to use; Escape puts back those it started with; without a terminal it refuses in one line.
source "$(dirname "$0")/lib.sh"

# Runs lcdtool contrast on a trace in a pseudo-terminal, the keys in KEYS (printf's escapes).
contrast() {  # KEYS TRACE
    printf "$1" | LCD_PORT=trace:$2 script -qec "$LCDTOOL contrast" /dev/null >"$WORK/contrast.out" 2>&1
}
# The Vop, bias and temperature commands the trace holds, in order, one per line.
settings() { "$LCDTOOL" decode "$1" | sed -n 's/^C .. \(set Vop .*\|bias system .*\|temperature control .*\)$/\1/p'; }

UP='\x1b[A' RIGHT='\x1b[C'
contrast "$UP$UP${RIGHT}t\r" "$WORK/accepted.bin" || fail "contrast failed: $(cat "$WORK/contrast.out")"
grep -q "^LCD_VOP=0x44 LCD_BIAS=4"$'\r'"\?$" "$WORK/contrast.out" || fail "no settings printed: $(cat -v "$WORK/contrast.out")"
grep -q "Vop 0x44 (7,14 V) · Bias 4 · TC 1" "$WORK/contrast.out" || fail "no status line: $(cat -v "$WORK/contrast.out")"
expected=$(printf '%s\n' "set Vop 0x42" "bias system 3" \
    "set Vop 0x43" "bias system 3" "temperature control 0" \
    "set Vop 0x44" "bias system 3" "temperature control 0" \
    "set Vop 0x44" "bias system 4" "temperature control 0" \
    "set Vop 0x44" "bias system 4" "temperature control 1")
[ "$(settings "$WORK/accepted.bin")" = "$expected" ] ||
    fail "the steps sent: $(settings "$WORK/accepted.bin" | xargs)"
"$LCDTOOL" decode --strict "$WORK/accepted.bin" >/dev/null || fail "the wire has faults"

# Escape: what it started with goes back, from LCD_VOP and LCD_BIAS.
LCD_VOP=0x30 LCD_BIAS=2 contrast "$UP$UP\x1b" "$WORK/escaped.bin" || fail "contrast failed: $(cat "$WORK/contrast.out")"
grep -q "LCD_VOP=" "$WORK/contrast.out" && fail "Escape printed settings"
[ "$(settings "$WORK/escaped.bin" | tail -3 | xargs)" = "set Vop 0x30 bias system 2 temperature control 0" ] ||
    fail "Escape did not put back the settings: $(settings "$WORK/escaped.bin" | xargs)"

# Without a terminal: one line, status 2, nothing written.
status=0
LCD_PORT=trace:$WORK/piped.bin "$LCDTOOL" contrast </dev/null >"$WORK/piped.out" 2>&1 || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$WORK/piped.out")" -eq 1 ] && grep -q "needs a terminal" "$WORK/piped.out" ||
    fail "without a terminal: status $status, $(cat "$WORK/piped.out")"
[ ! -s "$WORK/piped.bin" ] || fail "without a terminal something was written"
