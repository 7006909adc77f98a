#!/usr/bin/env bash
# LCD_PORT=trace:FILE+vcd:FILE: the start-up, a typed key and "Clear LCD" twice as a Value Change Dump, read
# back by a receiver of its own, sigrok's SPI decoder (SCLK rising edge, MSB first, SCE active low): it
# reads exactly the bytes that the wire protocol frames for these steps (lcdwire --framed), and D/C at
# each byte's last clock edge is what was framed. The dump holds every port write of the trace beside
# it, one per microsecond from time 0, and ends at the time of the write after the last. lcdtool vcd
# makes the same file from the trace, byte for byte, although the device was flushed after each event
# and the second "Clear LCD" begins with a write that repeats the lines the first left.
source "$(dirname "$0")/lib.sh"

command -v sigrok-cli >/dev/null || fail "sigrok-cli is missing: tools/install-deps.sh installs it"
VCD=$WORK/wire.vcd

# The dump as the port bytes it shows, one per microsecond from 0 up to its last time, in decimal a
# line each; then "end T" with that last time. VCD is read token by token, the signals by their names.
vcd_bytes() {
    awk -v RS='[ \t\r\n]+' '
        BEGIN { split("SCLK SDIN DC SCE RES D5 D6 D7", names, " "); for (n = 1; n <= 8; n++) bitof[names[n]] = n - 1 }
        function emit_until(t) { for (; shown < t; shown++) print lines }
        body == 0 && $0 == "$var" { getline; getline; getline id; getline name; signal[id] = name; next }
        body == 0 && $0 == "$enddefinitions" { body = 1; next }
        body == 0 || /^\$/ { next }
        /^#/ {
            t = substr($0, 2) + 0
            if (t < now) { print "time goes back at " $0; exit 1 }
            emit_until(t); now = t; next
        }
        /^[01]/ {
            name = signal[substr($0, 2)]
            if (!(name in bitof)) { print "unknown signal " $0; exit 1 }
            n = bitof[name]; v = substr($0, 1, 1) + 0
            lines += (v - level[n]) * 2 ^ n; level[n] = v
        }
        END { print "end " now }' "$VCD"
}

start_x
start_app "trace:$TRACE+vcd:$VCD"
wait_trace "$STARTUP"
xdotool type --delay 20 "A"
wait_trace $((STARTUP + $(wire_size text A)))
click 40 28  # Clear LCD
wait_trace $((STARTUP + $(wire_size text A clear goto 0 0)))
click 40 28  # Clear LCD again: a command right after the last one's
wait_trace $((STARTUP + $(wire_size text A clear goto 0 0 clear goto 0 0)))
click 584 28  # ende
wait_exit 0
expect_trace_before_exit startup text A clear goto 0 0 clear goto 0 0
"$LCDTOOL" vcd "$TRACE" "$WORK/tool.vcd" || fail "lcdtool vcd failed"
cmp "$VCD" "$WORK/tool.vcd" >"$WORK/cmp.txt" || fail "lcdtool vcd differs from the vcd: device's dump: $(cat "$WORK/cmp.txt")"

# Every write of the trace, the exit's last 0x00 included, at its microsecond.
vcd_bytes >"$WORK/vcd.dec" || fail "the dump cannot be read: $(tail -1 "$WORK/vcd.dec")"
[ "$(tail -1 "$WORK/vcd.dec")" = "end $(trace_size)" ] || fail "the dump ends with $(tail -1 "$WORK/vcd.dec"), expected end $(trace_size)"
od -An -v -tu1 -w1 "$TRACE" | tr -d ' ' >"$WORK/trace.dec"
diff <(head -n -1 "$WORK/vcd.dec") "$WORK/trace.dec" >"$WORK/lines.diff" ||
    fail "the dump's lines differ from the trace: $(head -5 "$WORK/lines.diff")"
grep -q '^\$dumpvars' "$VCD" || fail "no initial values in \$dumpvars"

# The words the decoder reads, with the times of their first and last sample: "START-END spi-1: HH".
sigrok-cli -i "$VCD" -I vcd -P spi:clk=SCLK:mosi=SDIN:cs=SCE:cpol=1:cpha=1 -A spi=mosi-data \
    --protocol-decoder-samplenum >"$WORK/spi.txt" 2>"$WORK/sigrok.err" || fail "sigrok-cli: $(cat "$WORK/sigrok.err")"
# D/C is taken with the eighth rising edge of SCLK: the last of the eight within the word's samples.
awk -v dumped="$WORK/vcd.dec" '
    BEGIN {
        while ((getline v < dumped) > 0 && v !~ /^end/) {
            sclk = v % 2
            if (sclk && !previous) { rise[++rises] = t; dc[rises] = int(v / 4) % 2 ? "D" : "C" }
            previous = sclk; t++
        }
        r = 1
    }
    {
        split($1, span, "-"); edges = 0
        while (r <= rises && rise[r] < span[1] + 0) r++
        while (r <= rises && rise[r] <= span[2] + 0) { last = r; edges++; r++ }
        if (edges != 8) { print "the word " $0 " has " edges " rising edges of SCLK"; exit 1 }
        print dc[last], $3
    }' "$WORK/spi.txt" >"$WORK/decoded.txt" || fail "$(tail -1 "$WORK/decoded.txt")"
"$LCDWIRE" --framed startup text A clear goto 0 0 clear goto 0 0 >"$WORK/framed.txt"
diff "$WORK/framed.txt" "$WORK/decoded.txt" >"$WORK/words.diff" ||
    fail "sigrok read other bytes than were framed ($(wc -l <"$WORK/decoded.txt") of $(wc -l <"$WORK/framed.txt")): $(head -6 "$WORK/words.diff")"
echo "PASS"
