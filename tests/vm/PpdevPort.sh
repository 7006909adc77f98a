#!/usr/bin/env bash
# The real port path: Project1 and a driver of the test's own in a virtual PC whose parallel port is
# driven by Linux's own parport_pc and ppdev drivers, as on real hardware. QEMU traces every write to
# the port's registers; the data register's writes in each case must be exactly the bytes the wire
# protocol fixes (written out by lcdwire, independently of the display link), and nothing but the
# kernel's own claim may touch another register. Also: the error paths of the real driver (no access,
# port held by another program).
#
# Expects PROJECT1, LCDTOOL, LCDWIRE, LCDBITMAP, PORTDRIVER and PORTSPEED in the environment. Exit status 77
# (skipped) when QEMU or a kernel with the parallel-port modules is not installed.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; FAILED=1; }
FAILED=0

QEMU=$(command -v qemu-system-x86_64) || skip "qemu-system-x86_64 is not installed (Debian package qemu-system-x86)"
KVER=""
for k in $(ls /boot/vmlinuz-* 2>/dev/null | sort -V -r); do
    v=${k#/boot/vmlinuz-}
    if [ -f "/lib/modules/$v/modules.dep" ] && grep -q '/ppdev\.ko[.a-z]*:' "/lib/modules/$v/modules.dep" &&
        grep -q '/parport_pc\.ko[.a-z]*:' "/lib/modules/$v/modules.dep"; then
        KVER=$v
        break
    fi
done
[ -n "$KVER" ] || skip "no kernel image with the parport_pc and ppdev modules in /boot (Debian package linux-image-amd64)"
[ -x /bin/busybox ] || skip "busybox is not installed (Debian package busybox-static)"
command -v cpio >/dev/null || skip "cpio is not installed (Debian package cpio)"
OFFSCREEN=$(find /usr/lib -path '*/qt6/plugins/platforms/libqoffscreen.so' -print -quit 2>/dev/null)
[ -n "$OFFSCREEN" ] || { echo "FAIL: Qt's offscreen platform plugin is missing" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ROOT=$WORK/root
MODULES=/lib/modules/$KVER

# --- the initramfs: busybox, the three drivers, the executables with their libraries, Qt's plugin ---
mkdir -p "$ROOT"/{bin,prog,proc,sys,dev,tmp,etc/fonts,qt/plugins/platforms,usr/share/fonts}
copy_libs() {
    { ldd "$1" 2>/dev/null || true; } | { grep -o '/[^ ]*' || true; } |
        while read -r lib; do cp -Ln --parents "$lib" "$ROOT/"; done
}
cp /bin/busybox "$ROOT/bin/"
copy_libs /bin/busybox
for exe in "$PROJECT1" "$PORTDRIVER" "$PORTSPEED" "$LCDTOOL"; do
    cp "$exe" "$ROOT/prog/"
    copy_libs "$exe"
done
cp "$OFFSCREEN" "$ROOT/qt/plugins/platforms/"
copy_libs "$OFFSCREEN"
# Qt's German texts, where the program looks for them, as on an installed system.
for qm in /usr/share/qt6/translations/qtbase_de.qm; do
    [ -f "$qm" ] && cp -L --parents "$qm" "$ROOT/"
done
font=$(find /usr/share/fonts -name DejaVuSans.ttf -print -quit 2>/dev/null)
[ -n "$font" ] && cp "$font" "$ROOT/usr/share/fonts/"
cat >"$ROOT/etc/fonts/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts</dir><cachedir>/tmp/fontconfig</cachedir></fontconfig>
CONF

# Each module after the ones it needs (modules.dep lists those in reverse order of loading).
: >"$ROOT/modules.list"
for name in parport_pc ppdev; do
    line=$(grep "/$name\.ko[.a-z]*:" "$MODULES/modules.dep")
    read -r -a needed <<<"${line#*:}"
    for ((i = ${#needed[@]} - 1; i >= -1; i--)); do
        if ((i >= 0)); then m=${needed[i]}; else m=${line%%:*}; fi
        grep -qx "${m%%.ko*}.ko" "$ROOT/modules.list" && continue
        mkdir -p "$ROOT/$(dirname "$m")"
        case $m in
            *.ko) cp "$MODULES/$m" "$ROOT/$m" ;;
            *.ko.xz) xz -dc "$MODULES/$m" >"$ROOT/${m%.xz}" ;;
            *.ko.zst) zstd -qdc "$MODULES/$m" >"$ROOT/${m%.zst}" ;;
            *) echo "FAIL: module $m in a form this test does not unpack" >&2; exit 1 ;;
        esac
        echo "${m%%.ko*}.ko" >>"$ROOT/modules.list"
    done
done

# The picture for the driver: 42 x 24 pixels, so that loading stretches it 4 times; grays spread over
# the threshold's range, the channels differing. Its expected display is worked out here from the
# file's own pixels: the preview's 2 x 2 blocks are one pixel each, so display pixel (x, y) shows pixel
# (x div 2, y div 2), dark unless (red + green + blue) div 3 is above the threshold.
mkdir -p "$ROOT/data"
threshold=$((70 + 77))  # scroll bar position 70
for ((y = 0; y < 24; y++)); do
    row=""
    for ((x = 0; x < 42; x++)); do
        g=$((60 + (x * 7 + y * 17) % 140))
        printf -v pixel '%02x%02x%02x' $((g + 2)) "$g" $((g - 1))  # red, green, blue
        row+="$pixel "
    done
    echo "$row"
done >"$WORK/picture.txt"
"$LCDBITMAP" "$ROOT/data/picture.bmp" <"$WORK/picture.txt" || { echo "FAIL: lcdbitmap wrote no picture" >&2; exit 1; }
mapfile -t rows <"$WORK/picture.txt"
for ((y = 0; y < 48; y++)); do
    read -r -a pixels <<<"${rows[y / 2]}"
    line=""
    for ((x = 0; x < 84; x++)); do
        p=${pixels[x / 2]}
        (( (16#${p:0:2} + 16#${p:2:2} + 16#${p:4:2}) / 3 <= threshold )) && line+="#" || line+="."
    done
    echo "$line"
done >"$WORK/picture.screen"

# lcdtool play's clips, for its frames a second through io: (case 18): full motion, a fine checkerboard
# and its inverse in turn, every byte of the display changing at every frame, 20 frames; and a typical
# animation, a ball crossing a still scene, 40 frames. Bitmaps, which lcdtool reads without Qt.
mkdir -p "$ROOT/play/full" "$ROOT/play/typical"
clip_frame() {  # KIND N: the pixels of frame N, as lcdbitmap takes them
    awk -v kind="$1" -v n="$2" 'BEGIN {
        for (y = 0; y < 48; y++) {
            row = ""
            for (x = 0; x < 84; x++) {
                if (kind == "full") dark = (x + y + n) % 2
                else {
                    bx = 8 + (n * 2) % 64; dx = x - bx; dy = y - 24
                    dark = dx * dx + dy * dy < 64 || y >= 42 || x == 0 || x == 83 || y == 0
                }
                row = row (dark ? "000000 " : "ffffff ")
            }
            print row
        } }'
}
for ((n = 0; n < 40; n++)); do
    ((n < 20)) && clip_frame full "$n" | "$LCDBITMAP" "$ROOT/play/full/$(printf %02d "$n").bmp"
    clip_frame typical "$n" | "$LCDBITMAP" "$ROOT/play/typical/$(printf %02d "$n").bmp"
done

cp "$HERE/guest-init.sh" "$ROOT/init"
chmod +x "$ROOT/init"
(cd "$ROOT" && find . | cpio -o -H newc --quiet) >"$WORK/initramfs.cpio"

# --- the boot: software emulation (no KVM), the ISA port at 0x378, its register writes traced; the
# kernel's allocator checks its objects (slub_debug), so that a use after free shows in its log ---
start=$(date +%s)
status=0
timeout 480 "$QEMU" -machine pc -m 1024 -smp 1 -display none -vga none -nic none -monitor none \
    -serial "file:$WORK/console.log" -parallel null -no-reboot \
    -kernel "/boot/vmlinuz-$KVER" -initrd "$WORK/initramfs.cpio" \
    -append "console=ttyS0 quiet loglevel=3 panic=-1 slub_debug=FZPU" \
    -trace parallel_ioport_write -D "$WORK/trace.log" </dev/null >"$WORK/qemu.log" 2>&1 || status=$?
echo "guest ran $(($(date +%s) - start)) s"
tr -d '\r' <"$WORK/console.log" | grep '^@ ' | cut -c3- >"$WORK/results" || true
if [ "$status" -ne 0 ] || ! grep -qx 'guest done' "$WORK/results"; then
    echo "FAIL: the guest did not finish (qemu status $status)" >&2
    sed 's/^/  qemu: /' "$WORK/qemu.log" >&2
    tr -d '\r' <"$WORK/console.log" | tail -40 | sed 's/^/  console: /' >&2
    exit 1
fi

# --- the trace: "OFFSET VALUE" per register write, split into cases at the markers (awk, as a regular
# expression with groups takes sed seconds for the speed case's million lines) ---
awk '/parallel_ioport_write / && $(NF - 3) == "addr" && $(NF - 1) == "val" { print substr($(NF - 2), 3), substr($NF, 3) }' \
    "$WORK/trace.log" >"$WORK/writes"
[ -s "$WORK/writes" ] || { echo "FAIL: no register writes in QEMU's trace" >&2; exit 1; }
awk -v dir="$WORK" '
    function hex(h,    n, i) { for (i = 1; i <= length(h); i++) n = n * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1; return n }
    prev == "01 4d" && $1 == "01" { case_ = hex($2); prev = ""; next }
    prev != "" && case_ != "" { print prev > (dir "/case" case_) }
    { prev = $0 }
    END { if (prev != "" && case_ != "") print prev > (dir "/case" case_) }
' "$WORK/writes"
for n in $(seq 17); do touch "$WORK/case$n"; done

result() { grep -qxF "$1" "$WORK/results" || fail "guest did not report: $1"; }
result_match() { grep -qx "$1" "$WORK/results" || fail "guest reported no line like: $1"; }

# The data register's writes in case $1, one hex byte a line.
data_writes() { awk '$1 == "00" { print $2 }' "$WORK/case$1"; }

# The data-register writes of case $1 must be exactly the bytes of lcdwire's steps (the rest of the
# arguments), and every write to another register must come before the first of them: those are the
# kernel's own, when it gives the port to the claiming program.
expect_wire() {
    local n=$1
    shift
    "$LCDWIRE" "$@" | od -An -v -tx1 | tr -s ' ' '\n' | grep . >"$WORK/expected$n"
    data_writes "$n" >"$WORK/data$n"
    if ! cmp -s "$WORK/expected$n" "$WORK/data$n"; then
        fail "case $n: data register got $(wc -l <"$WORK/data$n") bytes, expected $(wc -l <"$WORK/expected$n"); first difference:"
        diff "$WORK/expected$n" "$WORK/data$n" | head -6 >&2 || true
    fi
    local late
    late=$(awk '$1 == "00" { seen = 1; next } seen { print; exit }' "$WORK/case$n")
    [ -z "$late" ] || fail "case $n: a write to another register among the display's: $late"
}

# What the emulator shows after the data-register writes of case $1 (all of them: --at keeps a last 0x00,
# which is no exit write here).
screen_of() {
    printf '%b' "$(sed 's/^/\\x/' "$WORK/data$1" | tr -d '\n')" >"$WORK/data$1.bin"
    "$LCDTOOL" show --state --at "$(stat -c %s "$WORK/data$1.bin")" "$WORK/data$1.bin"
}

# The emulator, fed with case $1's data-register writes, shows the controller state $2 and the
# background $3 everywhere but in the 8 rows of bank $5 from column $4 on, which show the rest of the
# arguments, top row first.
expect_screen() {
    local n=$1 state=$2 bg=$3 col=$4 bank=$5 y r
    shift 5
    local full left
    full=$(printf "%84s" "" | tr ' ' "$bg")
    left=$(printf "%${col}s" "" | tr ' ' "$bg")
    {
        printf '%b' "$state"
        for ((y = 0; y < 48; y++)); do
            if ((y >= bank * 8 && y < bank * 8 + 8)); then
                r=${@:y - bank * 8 + 1:1}
                echo "$left$r${full:0:$((84 - col - ${#r}))}"
            else
                echo "$full"
            fi
        done
    } >"$WORK/expected-screen$n"
    screen_of "$n" >"$WORK/screen$n"
    cmp -s "$WORK/expected-screen$n" "$WORK/screen$n" || {
        fail "case $n: the emulator shows something else:"
        diff "$WORK/expected-screen$n" "$WORK/screen$n" | head -20 >&2 || true
    }
}

# Case 1: start-up and SIGTERM, as root.
result "parport0 present"
result "startup idle"
result "startup status 0"
expect_wire 1 startup raw 00

# Case 2: the driver's commands, as root.
result_match "driver out: done init ([0-9]* ms)"
expect_wire 2 startup goto 10 2 data ff data 81 data bd data a5 data a5 data bd data 81 data ff cmd 0d
expect_screen 2 'x 18\ny 2\npowerdown 0\nmode inverse\nviolations 0\ndatabytes 512\n' '#' 10 2 \
    ........ .######. .#....#. .#.##.#. .#.##.#. .#....#. .######. ........

# Case 3: no access: the reason on stderr at start-up and at the exit write, nothing on the port.
reason="Project1: /dev/parport0: open: Permission denied (no access: adduser \$USER lp, then log in again)"
result "useraccess idle"
result "useraccess status 0"
[ "$(grep -cxF "useraccess stderr: $reason" "$WORK/results")" -eq 2 ] || fail "case 3: reason not on stderr twice"
result "useraccess stderr: Project1: port at exit: Priviligierte Instruktion"
[ -z "$(data_writes 3)" ] || fail "case 3: the data register was written"

# Case 4: no access, the driver: the error display's text and the reason.
result "userdriver out: error Portdriver: Priviligierte Instruktion."
result "userdriver stderr: $reason"
[ -z "$(data_writes 4)" ] || fail "case 4: the data register was written"

# Case 5: port held: the claim gives up, the program reaches its message loop (its error box) instead
# of sleeping in the kernel; once the holder has let go, the exit write reaches the port.
busy="Project1: /dev/parport0: claim (PPCLAIM): still held by another program after 1000 ms (end the program that uses the port, then try again)"
result "busy port held"
result "busy idle"
result "busy status 0"
result "busy stderr: $busy"
expect_wire 5 raw 00

# Case 6: port held, then free: the first command fails like a refused write after the time limit, the
# next ones start again from the open and reach the display.
result "busydriver port held"
result "busydriver out: error Portdriver: Priviligierte Instruktion."
result "busydriver stderr: $busy"
waited=$(sed -n 's/^busydriver out: done init (\([0-9]*\) ms)$/\1/p' "$WORK/results" | head -1)
[ -n "$waited" ] && [ "$waited" -ge 1000 ] || fail "case 6: the held claim did not wait its time limit (${waited:-no} ms)"
echo "held claim gave up after $waited ms"
expect_wire 6 startup goto 20 4 data 3c data 42 data 81 data 81 data 42 data 3c
expect_screen 6 'x 26\ny 4\npowerdown 0\nmode normal\nviolations 0\ndatabytes 510\n' '.' 20 4 \
    ..##.. .#..#. \#....\# \#....\# \#....\# \#....\# .#..#. ..##..

# Cases 7 and 8: one session of the driver. Typed "Hallo Welt", "neue Zeile", "Zeile zwei ist lang"
# (the 15th key, a blank, breaks the line), Backspace (counted, not drawn) and "!": the text in its
# cells, as the golden screen of the typing test shows it, drawn from the font's table. Then the
# picture: the display shows it pixel for pixel. The bytes of the whole session are the protocol's.
result_match "session out: done picture 70 /data/picture.bmp ([0-9]* ms)"
if grep -q "^session out: error" "$WORK/results"; then fail "cases 7 and 8: the driver reported an error"; fi
cat "$WORK/case7" "$WORK/case8" >"$WORK/case78"
expect_wire 78 startup text "Hallo Welt" goto 0 1 text "Zeile zwei ist" goto 0 2 text " lang!" \
    frame "$WORK/picture.screen"
data_writes 7 >"$WORK/data7"
screen_of 7 >"$WORK/screen7"
diff <(printf 'x 36\ny 2\npowerdown 0\nmode normal\nviolations 0\n') <(head -5 "$WORK/screen7") >&2 ||
    fail "case 7: the controller's state after typing"
diff "$HERE/../e2e/TypeText.screen" <(tail -48 "$WORK/screen7") >&2 ||
    fail "case 7: the display does not show the typed text"
screen_of 78 >"$WORK/screen78"
diff <(printf 'x 0\ny 0\npowerdown 0\nmode normal\nviolations 0\n') <(head -5 "$WORK/screen78") >&2 ||
    fail "case 8: the controller's state after the picture"
diff "$WORK/picture.screen" <(tail -48 "$WORK/screen78") >&2 || fail "case 8: the display does not show the picture"

# Case 9: SIGTERM in the start-up's claim wait and again in the exit write's. Signals never cut a claim
# short (a claim issued again on the same descriptor would queue its device twice and leave a freed
# one on the kernel's list): the first wait gives up after its time limit, the signal then ends the
# program, the second wait gets the port when the holder lets go, and the exit write reaches it.
for line in "held" "claim 1 waits" "signalled in claim 1" "claim 1 given up" "claim 2 waits" \
    "signalled in claim 2" "released" "status 0"; do
    result "signalclaim out: $line"
done
result "signalclaim stderr: $busy"
if grep -q '^signalclaim stderr: .*port at exit' "$WORK/results"; then fail "case 9: the exit write did not reach the port"; fi
expect_wire 9 raw 00

# Case 10: after that, a fresh program claims the port at once and starts the display.
result_match "fresh out: done init ([0-9]* ms)"
if grep -q "^fresh out: error" "$WORK/results"; then fail "case 10: the port could not be claimed again"; fi
expect_wire 10 startup

# Case 11: no timer for the claim's time limit (no queued signals allowed): refused at once, no wait.
result "timerless port held"
result "timerless out: error Portdriver: Priviligierte Instruktion."
result "timerless stderr: Project1: /dev/parport0: claim (PPCLAIM): cannot limit the wait: timer_create: Resource temporarily unavailable"
[ -z "$(data_writes 11)" ] || fail "case 11: the data register was written"

# Case 12: SIGTERM in the start-up's claim wait, the port let go after the program gave up its claim
# (a claim issued again on the interrupted descriptor left a freed device on the kernel's list, which
# this release would walk); the program then ends and its exit write gets the port at once.
for line in "held" "claim 1 waits" "signalled in claim 1" "claim 1 given up" "released" "status 0"; do
    result "signalgap out: $line"
done
result "signalgap stderr: $busy"
if grep -q '^signalgap stderr: .*port at exit' "$WORK/results"; then fail "case 12: the exit write did not reach the port"; fi
expect_wire 12 raw 00

# Case 13: the program through io:0x378 writes the data register exactly as through ppdev, and holds the
# port's claim for the whole run: another program's claim meanwhile gets nothing.
result "direct idle"
result "direct: other claim kept waiting"
result "direct status 0"
if grep -q '^direct stderr: Project1' "$WORK/results"; then fail "case 13: the program reported a port error"; fi
expect_wire 13 startup raw 00

# Case 14: the driver's commands of case 2 through io:, the same bytes and the same display.
result_match "directdriver out: done init ([0-9]* ms)"
if grep -q "^directdriver out: error" "$WORK/results"; then fail "case 14: the driver reported an error"; fi
expect_wire 14 startup goto 10 2 data ff data 81 data bd data a5 data a5 data bd data 81 data ff cmd 0d
expect_screen 14 'x 18\ny 2\npowerdown 0\nmode inverse\nviolations 0\ndatabytes 512\n' '#' 10 2 \
    ........ .######. .#....#. .#.##.#. .#.##.#. .#....#. .######. ........

# Case 15: an address that is no port's base, or a port named twice, is refused at start: one line,
# status 2, nothing written.
for address in 0x278 0x379; do
    result "refused io:$address status 2"
    result "refused io:$address stderr: Project1: io:$address: no parallel port has this base address; the kernel lists 0x378 (/dev/parport0)"
done
result "refused io:0x378+ppdev:/dev/parport0 status 2"
result "refused io:0x378+ppdev:/dev/parport0 stderr: Project1: io:0x378 and ppdev:/dev/parport0 are the same port; name it once"
[ -z "$(data_writes 15)" ] || fail "case 15: the data register was written"

# Case 16: a user who may claim the port but lacks CAP_SYS_RAWIO: the error display, the reason and what
# helps on stderr, nothing written.
result "rightless out: error Portdriver: Priviligierte Instruktion."
result "rightless stderr: Project1: io:0x378: ioperm: Operation not permitted (direct port access needs the right CAP_SYS_RAWIO: run the program as root, or use ppdev:/dev/parport0 instead)"
[ -z "$(data_writes 16)" ] || fail "case 16: the data register was written"

# Case 17: the speeds, of single writes and of whole frames, for the record (the virtual PC's figures;
# the ratios are what carries over).
result_match "speed: ratio io/outb [0-9.]*"
result_match "speed: ratio frames window io/ideal [0-9.]*"
sed -n 's/^speed: /  /p' "$WORK/results"

# Case 18: lcdtool play's frames a second through io:, full motion and a typical animation, for the
# record; every frame shown.
for clip in full typical; do
    result_match "play $clip: lcdtool: [0-9]* frames shown, 0 left out, .*"
    sed -n "s/^play $clip: lcdtool: /  play $clip: /p" "$WORK/results"
done

# The kernel log of the whole run holds no report of a bug, a fault or damaged memory.
if grep -q '^kernel: ' "$WORK/results"; then fail "the guest kernel reported trouble"; fi

if [ "$FAILED" -ne 0 ]; then
    sed 's/^/  guest: /' "$WORK/results" >&2
    exit 1
fi
echo "PASS"
