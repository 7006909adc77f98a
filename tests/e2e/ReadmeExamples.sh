#!/usr/bin/env bash
# The README's lcdtool examples, as a newcomer runs them after tools/start.sh: every block marked with
# the comment below runs line by line, in a folder that holds the files the examples name, with the
# build's lcdtool first in PATH and LCD_PORT=trace:FILE in place of the display. Each line must exit 0
# and say nothing on stderr, and write what it names; the port bytes of all the lines, one call after
# the other as a script sends them, must be a session without a fault of the wire. And tools/start.sh
# must build every program that the README runs from build/src/.
source "$(dirname "$0")/lib.sh"

README=$E2E_DIR/../../README.md
START=$E2E_DIR/../../tools/start.sh
MARKER='<!-- run by tests/e2e/ReadmeExamples.sh -->'
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LCD_VOP LCD_BIAS LCD_BACKLIGHT

# --- tools/start.sh builds what the README runs ---

build_dir=$(cd "$(dirname "$LCDTOOL")/.." && pwd)
targets=$(sed -n 's/^programs=(\(.*\))$/\1/p' "$START")
[ -n "$targets" ] || fail "tools/start.sh has no line programs=(...)"
grep -qxF 'cmake --build build --target "${programs[@]}"' "$START" || fail "tools/start.sh does not build \${programs[@]}"
mapfile -t named < <(grep -o 'build/src/[A-Za-z0-9_-]*' "$README" | sed 's|^build/src/||' | sort -u)
((${#named[@]})) || fail "the README runs no program from build/src/"
for program in "${named[@]}"; do
    [ -x "$build_dir/src/$program" ] || fail "the README runs build/src/$program, which the build does not make"
    [[ " $targets " == *" $program "* ]] || fail "tools/start.sh does not build $program, which the README runs"
done
# lcdtool reads GIF, WebP and the other formats of Qt's readers only through its module.
module=lcdtool-qt-formats
[ -n "$(find "$build_dir" -name "$module.so" -print -quit)" ] || fail "the build makes no $module.so"
[[ " $targets " == *" $module "* ]] || fail "tools/start.sh does not build $module, which lcdtool loads"

# --- the marked blocks ---

# The lines of each block after a marker: an indented block (its four blanks taken off) or a fenced
# one; blank lines and lines that are only a comment left out.
awk -v marker="$MARKER" '
    $0 == marker { state = "before"; next }
    state == "before" && /^$/ { next }
    state == "before" && /^```/ { state = "fenced"; next }
    state == "before" { state = "indented" }
    state == "fenced" && /^```/ { state = ""; next }
    state == "indented" && !/^    / && !/^$/ { state = "" }
    state == "fenced" || state == "indented" {
        line = state == "indented" ? substr($0, 5) : $0
        if (line !~ /^[ \t]*(#|$)/) print line
    }
' "$README" >"$WORK/examples.txt"
[ -s "$WORK/examples.txt" ] || fail "the README has no block marked $MARKER"

# The files the examples name: a trace, photos and a logo.
EXAMPLES=$WORK/examples
mkdir "$EXAMPLES"
"$LCDWIRE" startup goto 18 2 text "Hallo" >"$EXAMPLES/trace.bin" || fail "lcdwire failed"
"$LCDPHOTO" --scene "$EXAMPLES/photo.jpg" 640x480 || fail "lcdphoto failed"
"$LCDPHOTO" --scene "$EXAMPLES/camera.jpg" 4000x3000 && mv "$EXAMPLES/camera.jpg" "$EXAMPLES/IMG_1234.JPG" ||
    fail "lcdphoto failed"
printf '0 255 0\n255 0 255\n' | "$LCDPHOTO" --grain 0 "$EXAMPLES/logo.png" 168x96 || fail "lcdphoto failed"

# Only what runs without a display and ends by itself: the commands that read traces and pictures and
# the sending ones, on the trace. A marked line that would need the port or wait for a signal is a
# fault of the marking.
runs_alone() {
    local command=${1%%#*} words
    read -ra words <<<"$command"
    [ "${words[0]}" = lcdtool ] || return 1
    case ${words[1]} in
        show) [[ " $command " != *" --follow "* ]] ;;
        decode | vcd | export | picture | init | clear | text) [[ "$command" != *LCD_PORT* ]] ;;
        *) return 1 ;;
    esac
}

# The files a line says it writes: after --png and --out, after >, and a dump's OUT.
written_by() {
    local words i
    read -ra words <<<"${1%%#*}"
    for ((i = 0; i < ${#words[@]}; i++)); do
        case ${words[i]} in
            --png | --out) echo "${words[i + 1]}" ;;
            \>?*) echo "${words[i]#>}" ;;
        esac
    done
    [ "${words[1]}" = vcd ] && echo "${words[3]}"
    return 0
}

PORT=$WORK/port.bin
: >"$WORK/session.bin"
while IFS= read -r line; do
    runs_alone "$line" || fail "a marked example that needs the display or does not end by itself: $line"
    (cd "$EXAMPLES" && PATH=$(dirname "$LCDTOOL"):$PATH LCD_PORT=trace:$PORT bash -c "$line" </dev/null \
        >"$WORK/line.out" 2>"$WORK/line.err") || fail "exit status $?: $line: $(cat "$WORK/line.err")"
    [ ! -s "$WORK/line.err" ] || fail "$line: said $(cat "$WORK/line.err")"
    while IFS= read -r file; do
        [ -s "$EXAMPLES/$file" ] || fail "$line: wrote no $file"
    done < <(written_by "$line")
    if [ -e "$PORT" ]; then
        cat "$PORT" >>"$WORK/session.bin"
        rm "$PORT"
    fi
done <"$WORK/examples.txt"

[ -s "$WORK/session.bin" ] || fail "no marked example sends to the display"
"$LCDTOOL" decode --strict "$WORK/session.bin" >"$WORK/decoded.txt" ||
    fail "the examples' port bytes, one call after the other, have faults: $(grep '^!' "$WORK/decoded.txt" | head -5)"
echo "PASS"
