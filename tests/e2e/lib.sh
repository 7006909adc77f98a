# Shared steps of the end-to-end tests: a private X display with a window manager, the real Project1
# writing a port trace, xdotool as the user, and the emulator (lcdtool show) reading the trace.
#
# Every step waits for a condition (a window, the focus, a byte in the trace, a process state), never
# for a fixed time. LIMIT only bounds how long a fault may take to show: a sanitizer build on a machine
# that runs the whole suite in parallel needs seconds where a plain build needs milliseconds.
#
# Expects PROJECT1, LCDTOOL and LCDWIRE (paths of the executables) in the environment, and LCDBITMAP
# or LCDPHOTO where a test writes a picture.

set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
TRACE=$WORK/trace.bin
APP_PID=""
X_PIDS=()
CHILD_PIDS=()  # other processes a test starts in the background, ended with it
LIMIT=60

# The program's settings (the file dialog remembers its folder) and run-time files stay in this test,
# apart from the user's and from tests running in parallel.
export XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"

# True while process $1 is a running child of this shell. A number alone says nothing once the process
# has ended: with the whole suite starting processes, the kernel hands it out again within minutes.
ours() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    stat=${stat##*) }  # after the command name: state, parent, ...
    set -- $stat
    [ "$1" != Z ] && [ "$2" = "$$" ]
}

cleanup() {
    local pid
    [ -n "$APP_PID" ] && ours "$APP_PID" && kill "$APP_PID" 2>/dev/null || true
    for pid in "${CHILD_PIDS[@]}" "${X_PIDS[@]}"; do ours "$pid" && kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/app.err" ] && sed 's/^/  app: /' "$WORK/app.err" >&2
    exit 1
}

# The number of port writes of lcdwire's steps ("startup", "clear", "goto X Y", "text S", "frame FILE"),
# which it writes out from the wire protocol: the one source of every expected byte and count.
wire_size() {
    local size
    size=$("$LCDWIRE" "$@" | wc -c) && [ "$size" -gt 0 ] || fail "lcdwire cannot write: $*"
    echo "$size"
}

# The start-up sequence: reset pulse, set-up, clear, normal mode, home.
STARTUP=$(wire_size startup)

# After the start-up, one frame of the screen in FILE (48 lines of 84 '#' or '.') and the exit's 0x00:
# the trace is exactly that, without protocol violations, and the display showed FILE before the exit.
expect_frame_sent() {
    local expected=$1 frame screen
    frame=$(wire_size frame "$expected")
    [ "$(trace_size)" -eq $((STARTUP + frame + 1)) ] || fail "trace has $(trace_size) bytes"
    screen=$(screen_before_exit)
    grep -qx 'violations 0' <<<"$screen" || fail "protocol violations: $(head -6 <<<"$screen")"
    tail -48 <<<"$screen" >"$WORK/shown.txt"
    diff "$expected" "$WORK/shown.txt" >&2 || fail "the display does not show the expected picture"
    expect_trace_before_exit startup frame "$expected"
}

# The trace, without the program's last byte (the 0x00 of its exit), is exactly what lcdwire writes for
# the steps "$@".
expect_trace_before_exit() {
    cmp -s <(head -c -1 "$TRACE") <("$LCDWIRE" "$@") ||
        fail "the port bytes differ from lcdwire $*: $(cmp <(head -c -1 "$TRACE") <("$LCDWIRE" "$@") 2>&1)"
}

# Runs "$@" until it succeeds; false if it has not after LIMIT seconds.
wait_until() {
    local deadline=$((SECONDS + LIMIT))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Xvfb writes the display number and a newline once it accepts clients.
display_announced() {
    local xvfb=$1 number
    ours "$xvfb" || fail "Xvfb ended: $(cat "$WORK/xvfb.log")"
    { IFS= read -r number <"$WORK/display"; } 2>/dev/null && [ -n "$number" ]
}

# openbox has handled every event that reached it before this call. It answers a request by setting a
# property of the root window, and handles events in order; a window mapped just now may still have a
# focus change of its own on the way, queued behind the first request, hence a second one.
desktops_are() { [ "$(xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null)" = "_NET_NUMBER_OF_DESKTOPS(CARDINAL) = $1" ]; }
openbox_sync() {
    local n
    for n in 2 1; do
        wmctrl -n "$n"
        wait_until desktops_are "$n" || fail "openbox did not answer"
    done
}

# Starts Xvfb on a display number it picks itself (race-free when tests run in parallel), and openbox
# on it with the tests' own settings, so that windows get the keyboard focus.
start_x() {
    # -noreset: no new server generation when xdpyinfo, the first client, leaves again.
    Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    X_PIDS+=($!)
    wait_until display_announced "$!" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -1 "$WORK/display")"
    xdpyinfo >/dev/null 2>"$WORK/xdpyinfo.err" ||
        fail "Xvfb does not answer on $DISPLAY: $(cat "$WORK/xdpyinfo.err" "$WORK/xvfb.log")"
    # openbox runs its --startup command once it manages windows; a window mapped before that may never
    # be shown.
    openbox --sm-disable --config-file "$E2E_DIR/openbox-rc.xml" \
        --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
    X_PIDS+=($!)
    wait_until test -e "$WORK/wm-ready" || fail "openbox did not start: $(cat "$WORK/openbox.log")"
    # xdotool's first key switches the server's keyboard to xdotool's own device, which every client sees
    # as a new keyboard map. openbox then lets go of its key bindings and takes them again, and a key that
    # comes in between (the F4 of Alt+F4) goes past it to the focused window. That happens here, with a
    # key that means nothing, and openbox is done with it before any test sends one.
    xdotool key shift
    openbox_sync
    unset QT_QPA_PLATFORM
}

# Prints the id of a visible window of Project1 whose title is exactly $1 (a regular expression). Windows
# of an instance that has ended may still be there for a moment; they are not this one's.
find_window() {
    local ids
    ids=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name "^$1\$" 2>/dev/null) || return 1
    echo "${ids%%$'\n'*}"
}

# Prints the id of the window titled $1 once it is there.
wait_window() { wait_until find_window "$1"; }

no_window() { ! find_window "$1" >/dev/null; }

# The program's visible windows, "id name" each, for a failure that a window's presence decides.
window_list() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '' 2>/dev/null); do
        echo "$id $(xdotool getwindowname "$id" 2>/dev/null)"
    done | paste -sd ';' -
}
wait_window_gone() { wait_until no_window "$1" || fail "window $1 is still there"; }

# Makes window $1 the active one, and waits until the window manager says so: keys sent afterwards reach
# it. (xdotool's --sync gives up after a while without saying so.)
made_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    xdotool windowactivate "$1" 2>/dev/null || true
    return 1
}
activate() { wait_until made_active "$1" || fail "window $1 did not become active"; }

# Waits for the standard error display's box (captioned with the application title), closes it with
# Return, and waits until it is gone. $1 says which event the box belongs to.
dismiss_error_box() {
    local box
    box=$(wait_window Project1) || fail "no error box for $1"
    activate "$box"
    xdotool key Return
    wait_window_gone Project1
}

# "Bild laden": types the file name $1 into the file dialog as a user does, confirms it with Return, and
# waits until the dialog is gone. While the dialog's completer shows its list of matching names, Return
# only closes the list (the name stays typed, the dialog open), as it does for a user who then presses
# Return again; on a busy machine the list comes up while the name is still being typed. So Return goes
# to the dialog again until it is gone, sent to the dialog's own window each time, so that none can
# reach Form1 once the dialog has closed.
open_picture() {
    local dialog deadline=$((SECONDS + LIMIT))
    click 272 28  # Bild laden
    dialog=$(wait_window "Öffnen") || fail "the file dialog did not appear"
    activate "$dialog"
    xdotool type --delay 20 "$1"
    xdotool key Return
    until LIMIT=2 wait_until no_window "Öffnen"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "window Öffnen ($dialog) is still there; windows: $(window_list)"
        xdotool key --window "$dialog" Return 2>/dev/null || true
    done
}

# open_picture, and Form1 has the focus again.
choose_picture() {
    open_picture "$1"
    activate "$FORM"
}

# Starts Project1 writing its port trace to $TRACE (or with LCD_PORT as given), waits for Form1 and
# makes it the active window.
start_app() {
    LCD_PORT=${1:-trace:$TRACE} "$PROJECT1" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    FORM=$(wait_window Form1) || fail "Form1 did not appear"
    activate "$FORM"
}

# Project1's main thread sleeps in poll: it waits for events in its message loop.
idle() { [[ "$(cat "/proc/$APP_PID/wchan" 2>/dev/null)" == *poll* ]]; }

trace_size() { stat -c %s "$TRACE" 2>/dev/null || echo 0; }

# Waits until the trace holds at least $1 bytes (handlers flush it when they end).
trace_has() { [ "$(trace_size)" -ge "$1" ]; }
wait_trace() { wait_until trace_has "$1" || fail "trace has $(trace_size) bytes, expected at least $1"; }

# Clicks at a point of Form1's client area.
click() {
    xdotool mousemove --window "$FORM" "$1" "$2" click 1
}

# Makes Form1 the active window (the window manager may still be busy with another) and presses Alt+F4,
# which the window manager turns into the close box's request.
close_with_alt_f4() {
    activate "$FORM"
    xdotool key alt+F4
}

# Waits for Project1 to end and checks its exit status.
ended() { ! ours "$APP_PID"; }
wait_exit() {
    local expected=${1:-0} status=0
    wait_until ended || fail "Project1 did not end"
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

# The controller's state and what the display shows after the trace, without the trailing exit byte
# (which resets the display). --at counts the writes, so a 0x00 just before the exit's stays in.
screen_before_exit() {
    local size
    size=$(trace_size)
    "$LCDTOOL" show --state --at $((size > 0 ? size - 1 : 0)) "$TRACE"
}
