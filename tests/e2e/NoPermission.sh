#!/usr/bin/env bash
# Faults of the port device that the user's rights cause. A ppdev node the user may not open: the
# start-up reports "Priviligierte Instruktion." in a box, the window opens, every event that writes the
# port reports it again with the reason on stderr, nothing reaches the node, and "ende" ends normally.
# A trace file in a folder the user may not write: one line on stderr at start-up, exit status 2.
#
# The program runs as the unprivileged user "nobody" against root-owned files when the test runs as
# root (root may open anything), and as the test's own user against files it has no rights to otherwise.
# as_user is a command prefix, not a function, so that the program started in the background is the
# process whose id the helpers watch.
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -eq 0 ]; then
    id nobody >/dev/null 2>&1 || { echo "SKIP: running as root, and there is no user nobody to drop to"; exit 77; }
    as_user=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
    chown nobody "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"  # the program's own, as they would be
    closed=600 readonly=755
else
    as_user=()
    closed=000 readonly=555
fi
chmod 711 "$WORK"  # the user may reach the files, and the files themselves refuse

start_x
DEVICE=$WORK/parport0
: >"$DEVICE"
chmod "$closed" "$DEVICE"
LCD_PORT=ppdev:$DEVICE "${as_user[@]}" "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
dismiss_error_box "the start-up"
FORM=$(wait_window Form1) || fail "Form1 did not open"
activate "$FORM"
click 40 28  # Clear LCD
dismiss_error_box "Clear LCD"
activate "$FORM"
click 584 28  # ende
wait_exit 0
denied=$(grep -c "^Project1: $DEVICE: open: Permission denied (no access" "$WORK/app.err" || true)
[ "$denied" -ge 2 ] || fail "the reason is not on stderr for each event"
[ ! -s "$DEVICE" ] || fail "bytes reached the refused device"
echo "ok: ppdev without permission"

FOLDER=$WORK/readonly
mkdir "$FOLDER"
chmod "$readonly" "$FOLDER"
status=0
LCD_PORT=trace:$FOLDER/trace.bin QT_QPA_PLATFORM=offscreen "${as_user[@]}" "$PROJECT1" 2>"$WORK/err" || status=$?
[ "$status" -eq 2 ] || fail "read-only trace folder: exit status $status"
[ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q "$FOLDER/trace.bin: Permission denied" "$WORK/err" ||
    fail "read-only trace folder: stderr: $(cat "$WORK/err")"
[ ! -e "$FOLDER/trace.bin" ] || fail "a trace file appeared in the read-only folder"
echo "ok: read-only trace folder"
echo "PASS"
