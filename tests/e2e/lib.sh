# Shared steps of the end-to-end tests: a private X display with a window manager, the real Project1
# writing a port trace, xdotool as the user, and the emulator (lcdscreen) reading the trace.
#
# Expects PROJECT1 and LCDSCREEN (paths of the executables) in the environment.

set -euo pipefail

WORK=$(mktemp -d)
TRACE=$WORK/trace.bin
APP_PID=""
X_PIDS=()

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    for pid in "${X_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/app.err" ] && sed 's/^/  app: /' "$WORK/app.err" >&2
    exit 1
}

# Starts Xvfb on a display number it picks itself (race-free when tests run in parallel), and openbox
# on it, so that windows get the keyboard focus.
start_x() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    X_PIDS+=($!)
    for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
    [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -1 "$WORK/display")"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"
    # openbox runs its --startup command once it manages windows; a window mapped before that may never
    # be shown.
    openbox --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
    X_PIDS+=($!)
    for _ in $(seq 200); do [ -e "$WORK/wm-ready" ] && break; sleep 0.05; done
    [ -e "$WORK/wm-ready" ] || fail "openbox did not start: $(cat "$WORK/openbox.log")"
    unset QT_QPA_PLATFORM
}

# Prints the id of a visible window whose title is exactly $1, waiting up to 10 s for it.
wait_window() {
    local ids
    for _ in $(seq 200); do
        ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)
        [ -n "$ids" ] && { echo "${ids%%$'\n'*}"; return 0; }
        sleep 0.05
    done
    return 1
}

# Waits until no visible window has the title $1.
wait_window_gone() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "window $1 is still there"
}

# Waits for the standard error display's box (captioned with the application title), closes it with
# Return, and waits until it is gone. $1 says which event the box belongs to.
dismiss_error_box() {
    local box
    box=$(wait_window Project1) || fail "no error box for $1"
    xdotool windowactivate --sync "$box" key Return
    wait_window_gone Project1
}

# "Bild laden": types the file name $1 into the file dialog as a user does, confirms it with Return,
# and waits until the dialog is gone and Form1 has the focus again.
choose_picture() {
    local dialog
    click 272 28  # Bild laden
    dialog=$(wait_window "Öffnen") || fail "the file dialog did not appear"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_window_gone "Öffnen"
    xdotool windowactivate --sync "$FORM" 2>/dev/null || xdotool windowfocus --sync "$FORM"
}

# Starts Project1 writing its port trace to $TRACE (or with LCD_PORT as given) and waits for Form1.
start_app() {
    LCD_PORT=${1:-trace:$TRACE} "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    FORM=$(wait_window Form1) || fail "Form1 did not appear"
    xdotool windowactivate --sync "$FORM" 2>/dev/null || xdotool windowfocus --sync "$FORM"
}

trace_size() { stat -c %s "$TRACE" 2>/dev/null || echo 0; }

# Waits until the trace holds at least $1 bytes (handlers flush it when they end).
wait_trace() {
    for _ in $(seq 200); do [ "$(trace_size)" -ge "$1" ] && return 0; sleep 0.05; done
    fail "trace has $(trace_size) bytes, expected at least $1"
}

# Clicks at a point of Form1's client area.
click() {
    xdotool mousemove --window "$FORM" "$1" "$2" click 1
}

# Makes Form1 the active window (the window manager may still be busy with another) and presses Alt+F4,
# which the window manager turns into the close box's request.
close_with_alt_f4() {
    for _ in $(seq 100); do
        xdotool windowactivate --sync "$FORM" 2>/dev/null || true
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$FORM" ] && break
        sleep 0.05
    done
    xdotool key alt+F4
}

# Waits for Project1 to end (a sanitizer build under load may take seconds) and checks its exit status.
wait_exit() {
    local expected=${1:-0} status=0
    for _ in $(seq 600); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$APP_PID" 2>/dev/null && fail "Project1 did not end"
    wait "$APP_PID" || status=$?
    APP_PID=""
    [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
}

# Bytes of the trace as hex, space-separated: trace_hex FIRST COUNT (FIRST negative: from the end).
trace_hex() {
    if [ "$1" -lt 0 ]; then tail -c "${1#-}" "$TRACE"; else head -c "$2" "$TRACE"; fi | od -An -v -tx1 | xargs
}

# Exactly one 0x00 after the last protocol byte (the protocol never leaves the lines at 0x00).
expect_one_trailing_zero() {
    local tail2
    tail2=$(trace_hex -2)
    [[ "$tail2" =~ ^[0-9a-f]{2}\ 00$ ]] && [[ ! "$tail2" =~ ^00 ]] || fail "trace does not end in exactly one 00: $tail2"
}

expect_trace_starts() {
    local head
    head=$(trace_hex 0 3)
    [ "$head" = "$1" ] || fail "trace starts with $head, expected $1"
}

# What the display shows after the trace, without the trailing exit byte (which resets the display).
screen_before_exit() {
    head -c -1 "$TRACE" >"$WORK/before-exit.bin"
    "$LCDSCREEN" --state "$WORK/before-exit.bin"
}
