#!/usr/bin/env bash
# lcdtool on the trace of a real run (start-up, a typed key, "ende"), written beside the vcd: device's
# dump: show prints what the display shows before the exit's 0x00 (with --state the controller's
# state first), decode reads the framed bytes with no fault, vcd writes the device's own dump; a trace with faults of the wire fails --strict with the
# expected "!" lines; bad arguments and a missing file give their exit statuses.
source "$(dirname "$0")/lib.sh"

VCD=$WORK/run.vcd
start_x
start_app "trace:$TRACE+vcd:$VCD"
wait_trace "$STARTUP"
xdotool type --delay 20 "A"
wait_trace $((STARTUP + $(wire_size text A)))
click 584 28  # ende
wait_exit 0
expect_trace_before_exit startup text A

# show: the screen before the exit's write, and after the first N writes with --at. --state puts the
# controller's state first: the cursor behind the A's cell, the cleared screen's and the cell's bytes.
"$LCDTOOL" show --state "$TRACE" >"$WORK/state.screen" || fail "lcdtool show --state failed"
printf '%s\n' "x 6" "y 0" "powerdown 0" "mode normal" "violations 0" "databytes $((6 * 84 + 6))" |
    diff - <(head -6 "$WORK/state.screen") >"$WORK/state.diff" || fail "state lines: $(cat "$WORK/state.diff")"
[ "$(wc -l <"$WORK/state.screen")" -eq 54 ] || fail "show --state: $(wc -l <"$WORK/state.screen") lines, expected 6 + 48"
"$LCDTOOL" show "$TRACE" >"$WORK/shown.screen" || fail "lcdtool show failed"
diff <(tail -n 48 "$WORK/state.screen") "$WORK/shown.screen" >"$WORK/show.diff" ||
    fail "show differs from the screen under --state: $(head -5 "$WORK/show.diff")"
grep -q '#' "$WORK/shown.screen" || fail "show shows no dark pixel of the typed A"
size=$(trace_size)
cmp -s "$WORK/state.screen" <("$LCDTOOL" show --state --at $((size - 1)) "$TRACE") ||
    fail "show --state --at $((size - 1)) differs from show --state"
# With --at the whole trace, the exit's 0x00 counts: RES low resets the controller.
# (Each output is taken whole before it is looked at: a reader that stops early, such as head or grep -q,
# can cut the writer off with SIGPIPE, which pipefail would count as a failure.)
reset=$("$LCDTOOL" show --state --at "$size" "$TRACE")
[ "$(head -4 <<<"$reset" | xargs)" = 'x 0 y 0 powerdown 1 mode blank' ] ||
    fail "show --state --at $size: $(head -4 <<<"$reset" | xargs)"
cleared=$("$LCDTOOL" show --at "$STARTUP" "$TRACE")
grep -q '#' <<<"$cleared" && fail "show --at $STARTUP shows more than the cleared screen"
"$LCDTOOL" show --png "$WORK/screen.png" --scale 3 "$TRACE" || fail "show --png failed"
file "$WORK/screen.png" | grep -q 'PNG image data, 252 x 144' || fail "png: $(file "$WORK/screen.png")"

# decode: exactly the framed bytes, no fault, and --strict is content with that.
"$LCDTOOL" decode --strict "$TRACE" >"$WORK/decoded.txt" || fail "decode --strict failed on a clean run"
grep -q '^!' "$WORK/decoded.txt" && fail "faults in a clean run: $(grep '^!' "$WORK/decoded.txt" | head -3)"
"$LCDWIRE" --framed startup text A >"$WORK/framed.txt"
diff "$WORK/framed.txt" <(awk '{ print $1, $2 }' "$WORK/decoded.txt") >"$WORK/decode.diff" ||
    fail "decode read other bytes than were framed: $(head -5 "$WORK/decode.diff")"
grep -qx 'C 21 function set: active, horizontal, extended' "$WORK/decoded.txt" || fail "no function set line"

# vcd: the vcd: device's dump of the same run, byte for byte.
"$LCDTOOL" vcd "$TRACE" "$WORK/tool.vcd" || fail "lcdtool vcd failed"
cmp -s "$VCD" "$WORK/tool.vcd" || fail "lcdtool vcd differs from the vcd: device's dump"

# A trace with faults: SDIN with the rising SCLK (a byte 0x80, set X 0), then bias under the basic set.
faulty=(startup raw f0 raw f3 raw f0)
for _ in 1 2 3 4 5 6 7; do faulty+=(raw f1 raw f0); done
faulty+=(raw f8 cmd 13)
"$LCDWIRE" "${faulty[@]}" >"$WORK/faulty.bin"
"$LCDTOOL" decode "$WORK/faulty.bin" >/dev/null || fail "decode without --strict fails on faults"
status=0
"$LCDTOOL" decode --strict "$WORK/faulty.bin" >"$WORK/faulty.txt" || status=$?
[ "$status" -eq 1 ] || fail "decode --strict of a faulty trace: exit $status, expected 1"
grep '^!' "$WORK/faulty.txt" | sed 's/^! write [0-9]*: //' >"$WORK/faults.txt"
printf '%s\n' "SDIN changed in the write that raised SCLK" \
    "bias system 3 is an extended-set command, sent under the basic set" |
    diff - "$WORK/faults.txt" >"$WORK/faults.diff" || fail "fault lines: $(cat "$WORK/faults.diff")"

# ports on this machine: whatever it has, the last line says whether direct I/O is possible, and the exit
# status is 0 exactly when a parallel port is usable.
status=0
"$LCDTOOL" ports >"$WORK/ports.txt" || status=$?
tail -1 "$WORK/ports.txt" | grep -Eq '^direct I/O \(io:(0x[0-9a-f]+|ADDRESS)\): (possible|not possible|forbidden)' ||
    fail "ports ends without the direct I/O line: $(cat "$WORK/ports.txt")"
grep -Eq '^/dev/parport[0-9]+ .*  usable$' "$WORK/ports.txt" && want=0 || want=1
[ "$status" -eq "$want" ] || fail "ports: exit $status, expected $want: $(cat "$WORK/ports.txt")"

# Bad arguments: usage on stderr, exit 2. A missing file: one line, exit 1.
for args in "" "show" "frobnicate $TRACE" "show --at x $TRACE" "show --scale 2 $TRACE" "show --state --png $WORK/s.png $TRACE" "vcd $TRACE" "decode --loud $TRACE" "ports $TRACE"; do
    status=0
    # shellcheck disable=SC2086
    "$LCDTOOL" $args >/dev/null 2>"$WORK/usage.err" || status=$?
    [ "$status" -eq 2 ] || fail "lcdtool $args: exit $status, expected 2"
    grep -q '^usage: lcdtool' "$WORK/usage.err" || fail "lcdtool $args: no usage on stderr"
done
for command in show decode; do
    status=0
    "$LCDTOOL" "$command" "$WORK/missing.bin" >/dev/null 2>"$WORK/missing.err" || status=$?
    [ "$status" -eq 1 ] || fail "lcdtool $command of a missing file: exit $status, expected 1"
    [ "$(wc -l <"$WORK/missing.err")" -eq 1 ] && grep -q 'missing.bin' "$WORK/missing.err" ||
        fail "missing file message: $(cat "$WORK/missing.err")"
done
help=$("$LCDTOOL" --help)
grep -q '^usage: lcdtool' <<<"$help" || fail "--help shows no usage"
"$LCDTOOL" --version | grep -Eqx 'lcdtool [0-9]+\.[0-9]+\.[0-9]+' || fail "--version: $("$LCDTOOL" --version)"
echo "PASS"
