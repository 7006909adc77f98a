#!/usr/bin/env bash
# lcdtool show and decode read a trace in pieces, and decode prints each line as it goes: their peak
# memory on a large trace is that on a trace of the start-up alone, give or take 16 MB, where a tool that
# held the trace took its size again and a decoder that gathered its lines took 70 times the size of a
# trace dense with faults. The dense trace: the start-up and 1 MiB of the densest faults of the wire (SDIN
# rising with each rising edge of SCLK, every eighth edge framing 0xFF, set X 127); decode's lines are
# counted and its last ones checked. The large trace: the dense one and 63 MiB of the idle interface, for
# show, whose screen must be the start-up's.
source "$(dirname "$0")/lib.sh"

SMALL=$WORK/startup.bin
"$LCDWIRE" startup >"$SMALL"
# FILE: 1 MiB of the port writes PATTERN (printf's escapes; a length that divides 1 MiB).
mib() {
    printf "$2" >"$1"
    while [ "$(stat -c %s "$1")" -lt $((1 << 20)) ]; do cat "$1" "$1" >"$1.twice" && mv "$1.twice" "$1"; done
}
mib "$WORK/faults.bin" '\xf0\xf3'
mib "$WORK/idle.bin" '\xf8'
DENSE=$WORK/dense.bin
cat "$SMALL" "$WORK/faults.bin" >"$DENSE"
{
    cat "$DENSE"
    for _ in $(seq 63); do cat "$WORK/idle.bin"; done
} >"$TRACE"

# The sanitizer build keeps freed memory aside for a while to catch late uses; with a quarantine of 1 MB
# what a command keeps is what it uses.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1

# The peak resident size of lcdtool ARGS in kB; its output in $WORK/out (exit status 0 expected).
peak() {
    /usr/bin/time -f %M -o "$WORK/peak" "$LCDTOOL" "$@" >"$WORK/out" 2>"$WORK/err" ||
        fail "lcdtool $*: $(cat "$WORK/err")"
    cat "$WORK/peak"
}

# Runs lcdtool COMMAND on the start-up trace and then on TRACE: the peak memory must stay.
flat() {
    local command=$1 trace=$2 small large
    small=$(peak "$command" "$SMALL")
    large=$(peak "$command" "$trace")
    [ "$large" -le $((small + 16 * 1024)) ] ||
        fail "lcdtool $command: $large kB on $(($(stat -c %s "$trace") >> 10)) kB, $small kB on the start-up alone"
    echo "ok: lcdtool $command: $large kB on $(($(stat -c %s "$trace") >> 10)) kB, $small kB on the start-up alone"
}

flat show "$TRACE"
cmp -s "$WORK/out" <("$LCDTOOL" show "$SMALL") || fail "show: the faults and the idle lines changed the screen"

flat decode "$DENSE"
lines=$(($("$LCDTOOL" decode "$SMALL" | wc -l) + (1 << 19) + (1 << 19) / 8 * 2))
[ "$(wc -l <"$WORK/out")" -eq "$lines" ] || fail "decode: $(wc -l <"$WORK/out") lines, expected $lines"
last=$(stat -c %s "$DENSE")  # the write of the last fault
printf '%s\n' "! write $last: SDIN changed in the write that raised SCLK" "! write $last: set X 127: X is 0 to 83" \
    "C FF set X 127" | diff - <(tail -3 "$WORK/out") >"$WORK/diff" || fail "decode's last lines: $(cat "$WORK/diff")"
echo "PASS"
