#!/bin/busybox sh
# /init of the virtual PC: loads the parallel-port drivers, then runs each case between two markers in
# QEMU's register trace, and reports on the console in lines that begin with "@ ". A marker is two
# writes to the port's read-only status register (0x379) through /dev/port: 0x4d, then the case's
# number; nothing else in this system writes that register.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mount -t tmpfs tmp /tmp

say() { echo "@ $*"; }
dump() { sed "s|^|@ $1: |" "$2"; }

# The port without its interrupt: the display never raises it, but QEMU's port does on the kernel's own
# control-register writes, and one that comes while the kernel hands the port to a waiting claim
# deadlocks this kernel (its claim lets interrupts in while it holds the lock the handler takes).
for m in $(cat /modules.list); do
    case $m in */parport_pc.ko) options="io=0x378 irq=none" ;; *) options= ;; esac
    insmod "/$m" $options || say "insmod failed: $m"
done

export QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=/qt/plugins FONTCONFIG_FILE=/etc/fonts/fonts.conf
export HOME=/tmp LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=/tmp/run-0
mkdir -m 700 /tmp/run-0 /tmp/run-1000
chown 1000:1000 /tmp/run-1000
PORT=ppdev:/dev/parport0

mark() {
    printf '\115' | dd of=/dev/port bs=1 seek=889 count=1 conv=notrunc 2>/dev/null
    printf "\\$(printf %03o "$1")" | dd of=/dev/port bs=1 seek=889 count=1 conv=notrunc 2>/dev/null
}

# Runs a command as an ordinary user, in no group but its own.
printf 'root:x:0:0:root:/tmp:/bin/sh\ntester:x:1000:1000:tester:/tmp:/bin/sh\n' >/etc/passwd
printf 'root:x:0:\ntester:x:1000:\n' >/etc/group
as_user() { su -p -s /bin/sh -c 'exec "$@"' tester as_user env XDG_RUNTIME_DIR=/tmp/run-1000 "$@"; }

# Waits until process $1 sleeps in its message loop (twice in a row, a tenth of a second apart).
wait_idle() {
    local seen=0 i=0
    while [ $i -lt 1800 ]; do
        kill -0 "$1" 2>/dev/null || return 1
        case "$(cat /proc/$1/wchan 2>/dev/null)" in
            *poll*) seen=$((seen + 1)); [ $seen -ge 2 ] && return 0 ;;
            *) seen=0 ;;
        esac
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# Waits until file $1 has a line that matches $2.
wait_line() {
    local i=0
    while [ $i -lt 1800 ]; do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# Starts Project1 (with the command prefix "$@"), waits for its message loop, ends it with SIGTERM.
project1_case() {
    local name=$1 pid started status
    shift
    "$@" env LCD_PORT=$PORT /prog/Project1 >/tmp/$name.out 2>/tmp/$name.err &
    started=$!
    pid=""
    for _ in $(seq 300); do pid=$(pidof Project1) && break; sleep 0.1; done  # su runs it as a child
    wait_idle "$pid" && say "$name idle"
    [ -n "$HOLDER" ] && { kill -TERM "$HOLDER"; wait "$HOLDER"; HOLDER=""; }
    kill -TERM "$pid"
    wait $started
    status=$?
    say "$name status $status"
    dump "$name stderr" /tmp/$name.err
}

start_holder() {
    /prog/PortDriver --hold /dev/parport0 >/tmp/holder.out 2>&1 &
    HOLDER=$!
    wait_line /tmp/holder.out '^held' && say "$1 port held"
}
HOLDER=""

say "guest up $(uname -r)"
ls /dev/parport0 >/dev/null 2>&1 && say "parport0 present"

mark 1  # the program's start-up and end, as root
project1_case startup

mark 2  # the driver, as root
printf 'init\ngoto 10 2\ndata ff 81 bd a5 a5 bd 81 ff\ncommand 0d\n' |
    LCD_PORT=$PORT /prog/PortDriver >/tmp/driver.out 2>/tmp/driver.err
dump "driver out" /tmp/driver.out
dump "driver stderr" /tmp/driver.err

mark 3  # the program as a user without access to the port
project1_case useraccess as_user

mark 4  # the driver as a user without access
echo init | as_user env LCD_PORT=$PORT /prog/PortDriver >/tmp/userdriver.out 2>/tmp/userdriver.err
dump "userdriver out" /tmp/userdriver.out
dump "userdriver stderr" /tmp/userdriver.err

mark 5  # the program while another program holds the port; the holder lets go before the end
start_holder busy
project1_case busy

mark 6  # the driver while the port is held, then again once it is free
start_holder busydriver
mkfifo /tmp/commands
LCD_PORT=$PORT /prog/PortDriver </tmp/commands >/tmp/busydriver.out 2>/tmp/busydriver.err &
driver=$!
exec 3>/tmp/commands
echo init >&3
wait_line /tmp/busydriver.out '^done init' || say "busydriver: no answer"
kill -TERM "$HOLDER"
wait "$HOLDER"
printf 'init\ngoto 20 4\ndata 3c 42 81 81 42 3c\n' >&3
exec 3>&-
wait $driver
dump "busydriver out" /tmp/busydriver.out
dump "busydriver stderr" /tmp/busydriver.err

mark 7  # one session of the driver, as root: the start-up, then typing with a line break
mkfifo /tmp/session
LCD_PORT=$PORT /prog/PortDriver </tmp/session >/tmp/session.out 2>/tmp/session.err &
driver=$!
exec 4>/tmp/session
printf 'init\ntype Hallo Welt\nnewline\ntype Zeile zwei ist lang\nkey 08\ntype !\n' >&4
wait_line /tmp/session.out '^done type !' || say "session: no answer"
mark 8  # the same session goes on: a picture, loaded, converted and sent
echo 'picture 70 /data/picture.bmp' >&4
exec 4>&-
wait $driver
dump "session out" /tmp/session.out
dump "session stderr" /tmp/session.err

mark 9  # signals while the program waits for a held port: one in the start-up's claim, one in the exit
# write's; the holder lets go during the second. Another try if the holder was too late for it.
for attempt in 1 2 3; do
    LCD_PORT=$PORT /prog/PortDriver --signal-claims /dev/parport0 wait /tmp/signalclaim.err /prog/Project1 \
        >/tmp/signalclaim.out 2>&1
    grep -q 'port at exit' /tmp/signalclaim.err || break
    say "signalclaim attempt $attempt: released after the exit write gave up"
done
dump "signalclaim out" /tmp/signalclaim.out
dump "signalclaim stderr" /tmp/signalclaim.err

mark 10  # a fresh program claims the port after that
echo init | LCD_PORT=$PORT /prog/PortDriver >/tmp/fresh.out 2>/tmp/fresh.err
dump "fresh out" /tmp/fresh.out
dump "fresh stderr" /tmp/fresh.err

mark 11  # no timer to limit the claim's wait: refused at once instead of sleeping while the port is held
start_holder timerless
(ulimit -i 0 && echo init | LCD_PORT=$PORT timeout 60 /prog/PortDriver >/tmp/timerless.out 2>/tmp/timerless.err)
kill -TERM "$HOLDER"
wait "$HOLDER"
dump "timerless out" /tmp/timerless.out
dump "timerless stderr" /tmp/timerless.err

mark 12  # a signal in the start-up's claim wait; the holder lets go once the program has given up
LCD_PORT=$PORT /prog/PortDriver --signal-claims /dev/parport0 gap /tmp/signalgap.err /prog/Project1 \
    >/tmp/signalgap.out 2>&1
dump "signalgap out" /tmp/signalgap.out
dump "signalgap stderr" /tmp/signalgap.err

mark 13  # the program through io:, as root; meanwhile another program's claim of the port must wait
LCD_PORT=io:0x378 /prog/Project1 >/tmp/direct.out 2>/tmp/direct.err &
pid=$!
wait_idle "$pid" && say "direct idle"
# The io: device holds the port for the whole run, so this claim cannot succeed while it runs: however
# long the timeout, "held" never comes unless the claim was let go. (SIGKILL: the holder blocks SIGTERM.)
timeout -s KILL 3 /prog/PortDriver --hold /dev/parport0 >/tmp/directholder.out 2>&1
grep -q '^held' /tmp/directholder.out && say "direct: another program got the port" || say "direct: other claim kept waiting"
kill -TERM "$pid"
wait "$pid"
say "direct status $?"
dump "direct stderr" /tmp/direct.err

mark 14  # the driver through io:, as root: the same commands as in case 2
printf 'init\ngoto 10 2\ndata ff 81 bd a5 a5 bd 81 ff\ncommand 0d\n' |
    LCD_PORT=io:0x378 /prog/PortDriver >/tmp/directdriver.out 2>/tmp/directdriver.err
dump "directdriver out" /tmp/directdriver.out
dump "directdriver stderr" /tmp/directdriver.err

mark 15  # addresses the io: device must refuse before any write: no port's base, a port named twice
for value in io:0x278 io:0x379 io:0x378+ppdev:/dev/parport0; do
    LCD_PORT=$value /prog/Project1 >/tmp/refused.out 2>/tmp/refused.err
    say "refused $value status $?"
    dump "refused $value stderr" /tmp/refused.err
done

mark 16  # a user who may open the port (group lp) but has no right to its address
printf 'root:x:0:\ntester:x:1000:\nlp:x:7:lpuser\n' >/etc/group
printf 'lpuser:x:1001:1001:lpuser:/tmp:/bin/sh\n' >>/etc/passwd
chgrp 7 /dev/parport0
chmod 660 /dev/parport0
echo init | su -p -s /bin/sh -c 'exec "$@"' lpuser as_lpuser env LCD_PORT=io:0x378 /prog/PortDriver \
    >/tmp/rightless.out 2>/tmp/rightless.err
chmod 600 /dev/parport0
dump "rightless out" /tmp/rightless.out
dump "rightless stderr" /tmp/rightless.err

# The kernel's own account of all the cases: no damage to its lists of waiting port users.
dmesg | grep -E 'BUG|Oops|general protection|Call Trace|Poison overwritten|corrupt|use-after-free' | sed 's/^/kernel: /' >/tmp/kernel.log
dump "kernel" /tmp/kernel.log

mark 17  # writes per second through ppdev, through io: and in a bare loop of the port instruction; whole
# frames per second through ppdev and io:, of the changed-frame sender and of the window's transfer
/prog/PortSpeed /dev/parport0 0x378 20000 10 >/tmp/speed.out 2>&1
dump "speed" /tmp/speed.out

mark 18  # lcdtool play through io:, as fast as the port takes the frames
for clip in full typical; do
    env LCD_PORT=io:0x378 /prog/lcdtool play --stats --every-frame --speed 1000 --delay 0 "/play/$clip" \
        >/tmp/play.out 2>&1
    dump "play $clip" /tmp/play.out
done

mark 99
say "guest done"
poweroff -f
