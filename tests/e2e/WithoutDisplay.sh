#!/usr/bin/env bash
# The program without any display: --help and --version answer on stdout with status 0, open no port and
# need no window system; any other start says in one line that a graphical session is needed (and how
# to trace the port without one) and ends with status 1, where Qt's X11 and Wayland plugins would abort
# with a core dump. No trace file is created, as the port device is made after the check. A DISPLAY
# where no server answers: Qt's warnings, then the program's own line, status 1, no core dump either,
# and the trace file as it was; without LCD_PORT no word of the simulator window that never opens.
set -euo pipefail
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
ulimit -c unlimited 2>/dev/null || true  # so that an abort would leave its core here

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs Project1 with ARGS under no display at all, QT_QPA_PLATFORM as given ("-" for unset); sets status.
# (The time limit only ends a program that, wrongly, waits for a window.)
run() {
    local platform=$1
    shift
    local setting=(-u QT_QPA_PLATFORM)
    [ "$platform" = - ] || setting=(QT_QPA_PLATFORM="$platform")
    status=0
    timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY "${setting[@]}" LCD_PORT="trace:$WORK/trace.bin" \
        "$PROJECT1" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
    [ ! -e "$WORK/trace.bin" ] || fail "$*: the trace file was created"
    compgen -G "$WORK/core*" >/dev/null && fail "$*: a core dump was left"
    return 0
}

run - --version
[ "$status" -eq 0 ] || fail "--version: status $status: $(cat "$WORK/err")"
grep -Eqx 'Project1 [0-9]+\.[0-9]+\.[0-9]+' "$WORK/out" && [ "$(wc -l <"$WORK/out")" -eq 1 ] ||
    fail "--version printed: $(cat "$WORK/out")"
[ ! -s "$WORK/err" ] || fail "--version: stderr: $(cat "$WORK/err")"

run - --help
[ "$status" -eq 0 ] || fail "--help: status $status: $(cat "$WORK/err")"
for word in Usage LCD_PORT LCD_VOP LCD_BIAS /usr/share/doc/project1-lcd/ QT_QPA_PLATFORM=offscreen; do
    grep -qF -- "$word" "$WORK/out" || fail "--help does not mention $word: $(cat "$WORK/out")"
done
[ ! -s "$WORK/err" ] || fail "--help: stderr: $(cat "$WORK/err")"

# Every way of asking for a plugin that needs a display server: Qt's default, by name, a list of such
# plugins, the plugin with options, and Qt's own -platform argument over an offscreen setting.
while IFS='|' read -r platform args; do
    read -ra arguments <<<"$args"
    run "$platform" "${arguments[@]}"
    [ "$status" -eq 1 ] || fail "QT_QPA_PLATFORM=$platform $args: status $status, stderr: $(cat "$WORK/err")"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q 'needs a graphical session' "$WORK/err" &&
        grep -qF 'QT_QPA_PLATFORM=offscreen' "$WORK/err" ||
        fail "QT_QPA_PLATFORM=$platform $args: stderr: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "QT_QPA_PLATFORM=$platform $args: stdout: $(cat "$WORK/out")"
done <<'CASES'
-|
xcb|
wayland;xcb|
xcb:nograb|
offscreen|-platform xcb
CASES
# No X server has display number 99999 (Xvfb -displayfd takes the lowest free one).
# A trace file of an earlier run stays as it was.
printf 'an earlier run' >"$WORK/earlier.bin"
status=0
timeout 60 env -u WAYLAND_DISPLAY DISPLAY=:99999 QT_QPA_PLATFORM=xcb LCD_PORT="trace:$WORK/earlier.bin" \
    "$PROJECT1" >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$(cat "$WORK/earlier.bin")" = "an earlier run" ] || fail "DISPLAY without a server: the trace file was changed"
[ "$status" -eq 1 ] || fail "DISPLAY without a server: status $status, stderr: $(cat "$WORK/err")"
grep -q '^qt\.qpa\.xcb: could not connect to display :99999$' "$WORK/err" &&
    [ "$(grep -c '^Project1: ' "$WORK/err")" -eq 1 ] &&
    grep -q '^Project1: no window can be opened .*QT_QPA_PLATFORM=offscreen' "$WORK/err" ||
    fail "DISPLAY without a server: stderr: $(cat "$WORK/err")"
compgen -G "$WORK/core*" >/dev/null && fail "DISPLAY without a server: a core dump was left"
# The port chosen by itself, the simulator where there is no /dev/parport0: no window opens, so nothing
# may say that the display is shown in the simulator window; the one line says that no window opens.
status=0
timeout 60 env -u WAYLAND_DISPLAY -u LCD_PORT DISPLAY=:99999 QT_QPA_PLATFORM=xcb \
    "$PROJECT1" >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "LCD_PORT unset, DISPLAY without a server: status $status, stderr: $(cat "$WORK/err")"
! grep -qi 'simulator' "$WORK/err" && [ "$(grep -c '^Project1: ' "$WORK/err")" -eq 1 ] &&
    grep -q '^Project1: no window can be opened ' "$WORK/err" ||
    fail "LCD_PORT unset, DISPLAY without a server: stderr: $(cat "$WORK/err")"
echo PASS
