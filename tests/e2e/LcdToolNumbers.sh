#!/usr/bin/env bash
# lcdtool's number arguments (--at, --scale, --line, --column, --threshold) follow the rule of the
# settings LCD_VOP and LCD_BIAS: decimal, or hexadecimal with 0x; no sign, no blank, nothing after the
# number. Each text is taken or refused alike by an argument and by both settings; a refused argument
# shows a line naming it and the usage, a refused setting its line, each with exit status 2 and nothing
# written. A number
# beyond an argument's or a setting's range is refused the same way.
source "$(dirname "$0")/lib.sh"

"$LCDWIRE" startup text AB >"$TRACE"
SENT=$WORK/sent.bin
export LCD_PORT=trace:$SENT

# Runs lcdtool with ARGS (after any NAME=VALUE settings); sets status, $WORK/out and $WORK/err.
run() {
    local settings=()
    while [[ "${1:-}" == LCD_*=* ]]; do settings+=("$1") && shift; done
    rm -f "$SENT"
    status=0
    env "${settings[@]}" "$LCDTOOL" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
}

# lcdtool ARGS is refused: exit status 2, the usage or the setting's line on stderr, no port write.
refused() {
    run "$@"
    [ "$status" -eq 2 ] || fail "lcdtool $(printf '[%s] ' "$@"): exit $status, expected 2"
    grep -Eq '^usage: lcdtool|^lcdtool: LCD_(VOP|BIAS)=".*" is (not understood|out of range)' "$WORK/err" ||
        fail "lcdtool $(printf '[%s] ' "$@"): $(head -2 "$WORK/err")"
    [ ! -s "$SENT" ] || fail "lcdtool $(printf '[%s] ' "$@") wrote to the port"
}

# What lcdtool ARGS prints and sends, when it succeeds.
outcome() {
    run "$@"
    [ "$status" -eq 0 ] || fail "lcdtool $(printf '[%s] ' "$@"): exit $status: $(head -2 "$WORK/err")"
    cat "$WORK/out" "$SENT" 2>/dev/null | od -An -tx1 | md5sum
}

# Texts that are no number: with a sign or a blank, with something after the number, a lone or a bad
# 0x, an exponent, one too large for any register. (An empty setting is one not given; an empty
# argument is refused.)
refused show --at "" "$TRACE"
refused text --line "" A
for text in " 1" "+1" $'\t1' "1 " $'1\n' "1x" "-1" "-0" "0x" "0x1g" "x1" "1e0" "1.0" "99999999999999999999"; do
    refused show --at "$text" "$TRACE"
    refused text --line "$text" A
    refused LCD_VOP="$text" init
    refused LCD_BIAS="$text" init
done
for text in " 1" "+1" "1x"; do
    refused text --column "$text" A
    refused picture --threshold "$text" "$WORK/none.png"
    refused show --png "$WORK/s.png" --scale "$text" "$TRACE"
done
echo "ok: no sign, blank or trailing text"

# The same number in every form: each argument and setting does what its plain decimal does.
for text in "01" "0x1" "0X01"; do
    [ "$(outcome show --at "$text" "$TRACE")" = "$(outcome show --at 1 "$TRACE")" ] || fail "show --at $text"
    [ "$(outcome text --line "$text" --column "$text" A)" = "$(outcome text --line 1 --column 1 A)" ] ||
        fail "text --line $text --column $text"
    [ "$(outcome show --png "$WORK/s.png" --scale "$text" "$TRACE")" = "$(outcome show --png "$WORK/s.png" --scale 1 "$TRACE")" ] ||
        fail "show --scale $text"
    [ "$(outcome LCD_VOP="$text" LCD_BIAS="$text" init)" = "$(outcome LCD_VOP=1 LCD_BIAS=1 init)" ] ||
        fail "LCD_VOP=$text LCD_BIAS=$text"
done
echo "ok: decimal and hexadecimal alike"

# Beyond the range, in either form.
refused show --at 2000000001 "$TRACE"
refused show --at 0x77359401 "$TRACE"
refused show --png "$WORK/s.png" --scale 0 "$TRACE"
refused show --png "$WORK/s.png" --scale 65 "$TRACE"
refused text --line 6 A
refused text --line 0x6 A
refused text --column 14 A
refused picture --threshold 101 "$WORK/none.png"
refused picture --png "$WORK/p.png" --scale 0x41 "$WORK/none.png"
refused LCD_VOP=128 init
refused LCD_VOP=0x80 init
refused LCD_BIAS=8 init
echo "ok: out of range"
echo "PASS"
