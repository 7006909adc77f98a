#!/usr/bin/env bash
# A picture that takes seconds to decode does not hold the program: while "Bild laden" decodes it, a
# termination signal, "ende" and the close box each end the program at once, with the exit's single
# 0x00 as the last port byte and nothing between it and the start-up. The decode runs on its own
# thread (PictureLoad) while the window waits in its message loop; each way out is taken only once
# that is so.
#
# "At once" is judged by what the decode thread reads, not by a clock: a decode that is stopped reads
# little of the file after the way out was taken, one that runs to its end reads all the rest of it.
# The way out is taken soon after the decode begins, so most of the file is still unread then.
source "$(dirname "$0")/lib.sh"

# 32767 x 32767 black pixels, a gigabyte when decoded: seconds of work, a megabyte of file.
"$LCDBLACK" "$WORK/black.png" 32767 32767 || fail "lcdblack failed"
half_file=$(($(stat -c %s "$WORK/black.png") / 2))

# The decode thread is running (R) and the main thread sleeps in the message loop's poll. Notes the
# thread's folder in DECODER.
decoding() {
    local task
    idle || return 1
    for task in /proc/"$APP_PID"/task/*; do
        [ "$(cat "$task/comm" 2>/dev/null)" = PictureLoad ] || continue
        [[ "$(cat "$task/stat" 2>/dev/null)" =~ \)\ R ]] || continue
        DECODER=$task
        return 0
    done
    return 1
}

# Bytes the decode thread has read so far. Its own count: the program's whole count grows at its end
# as well, where the sanitizer build reads its memory map and symbols.
bytes_read() { awk '/^rchar:/ {print $2}' "$DECODER/io" 2>/dev/null; }
read_on() {
    local now
    now=$(bytes_read) && [ -n "$now" ] && [ $((now - read_before)) -gt "$half_file" ]
}
ended_or_read_on() { ended || read_on; }

start_x
for way in SIGTERM SIGINT SIGHUP ende close; do
    start_app
    wait_trace "$STARTUP"
    open_picture "$WORK/black.png"
    wait_until decoding || fail "$way: Project1 is not decoding the picture while its window waits"
    read_before=$(bytes_read)
    case $way in
        SIG*) kill -s "${way#SIG}" "$APP_PID" ;;
        ende) click 584 28 ;;
        close) close_with_alt_f4 ;;
    esac
    wait_until ended_or_read_on || fail "$way: Project1 did not end"
    ended || fail "$way: the decode went on after the way out: Project1 read on through the picture"
    wait_exit 0
    no_window Project1 || fail "$way: an error box"
    [ "$(trace_size)" -eq $((STARTUP + 1)) ] || fail "$way: trace has $(trace_size) bytes, expected $((STARTUP + 1))"
    expect_trace_before_exit startup
    expect_one_trailing_zero
done
echo "PASS"
