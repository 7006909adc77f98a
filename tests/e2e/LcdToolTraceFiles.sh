#!/usr/bin/env bash
# lcdtool show, decode and vcd take only a regular file as a trace: /dev/zero (which never ends), a FIFO
# without a writer (whose open would wait for one) and a folder are each refused at once with one line,
# exit status 1, and vcd then makes no dump. A symbolic link to a trace is read as the trace itself.
# (The time limit only ends a command that, wrongly, waits or reads for ever.)
source "$(dirname "$0")/lib.sh"

mkfifo "$WORK/trace.fifo"
mkdir "$WORK/folder"
"$LCDWIRE" startup text A >"$TRACE"
ln -s "$TRACE" "$WORK/link.bin"

# A tool that, wrongly, reads /dev/zero would take the machine's memory before the minute is up: 2 GB of
# address space are its limit. The sanitizer build reserves terabytes of it for its own use and goes
# without.
# (ldd's list goes into a file first: a grep -q that ends at the first match can leave ldd writing into a
# closed pipe, and pipefail would then take the match for a miss.)
limit=(prlimit --as=$((2 << 30)))
ldd "$LCDTOOL" >"$WORK/libraries"
! grep -q libasan "$WORK/libraries" || limit=()

# Runs lcdtool with ARGS; sets status, and the output in $WORK/out and $WORK/err.
run() {
    status=0
    timeout 60 "${limit[@]}" "$LCDTOOL" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
    [ "$status" -ne 124 ] || fail "lcdtool $*: still running after a minute"
}

for name in /dev/zero "$WORK/trace.fifo" "$WORK/folder"; do
    for command in "show" "show --at 10" "decode" "vcd"; do
        args=($command "$name")
        [ "$command" = vcd ] && args+=("$WORK/refused.vcd")
        run "${args[@]}"
        [ "$status" -eq 1 ] || fail "lcdtool ${args[*]}: exit $status, expected 1; it said: $(head -c 2000 "$WORK/err")"
        echo "lcdtool: $name: not a regular file" | diff - "$WORK/err" >"$WORK/diff" ||
            fail "lcdtool ${args[*]}: $(cat "$WORK/diff")"
        [ ! -s "$WORK/out" ] || fail "lcdtool ${args[*]} printed: $(head -3 "$WORK/out")"
    done
    [ ! -e "$WORK/refused.vcd" ] || fail "vcd of $name made a dump"
done
echo "ok: /dev/zero, a FIFO and a folder refused"

for command in show decode; do
    run "$command" "$WORK/link.bin"
    [ "$status" -eq 0 ] || fail "lcdtool $command of a link to a trace: exit $status: $(cat "$WORK/err")"
    cmp -s "$WORK/out" <("$LCDTOOL" "$command" "$TRACE") || fail "lcdtool $command reads the link otherwise"
done
echo "PASS"
