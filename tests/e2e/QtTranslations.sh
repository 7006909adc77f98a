#!/usr/bin/env bash
# Qt's German translation at start: where it is installed the program starts without a word on stderr;
# where Qt's translations folder holds no qtbase_de.qm it says so in one line on stderr and runs all
# the same, its window up, no error box, the start-up on the port, ended by "ende".
#
# The missing file: a copy of the executable beside a qt.conf that moves Qt's translations folder to
# an empty one (and keeps Qt's plugins where they are, QT_PLUGINS).
source "$(dirname "$0")/lib.sh"

# Starts the program as given in PROJECT1, waits until its start-up is on the port and it waits for
# events, and checks that no error box is there.
start_and_settle() {
    start_app
    wait_trace "$STARTUP"
    wait_until idle || fail "Project1 does not come to wait for events"
    no_window Project1 || fail "an error box is shown"
}

end_with_ende() {
    click 584 28  # ende
    wait_exit 0
    [ "$(trace_size)" -eq $((STARTUP + 1)) ] || fail "trace has $(trace_size) bytes, expected $((STARTUP + 1))"
}

start_x
start_and_settle
end_with_ende
# (The sanitizer build's leak report may follow the program's own lines.)
said() { grep '^Project1: ' "$WORK/app.err" || true; }
[ -z "$(said)" ] || fail "stderr with Qt's translations installed: $(said)"

mkdir "$WORK/bin" "$WORK/no-translations"
cp "$PROJECT1" "$WORK/bin/Project1"
printf '[Paths]\nPlugins=%s\nTranslations=%s\n' "$QT_PLUGINS" "$WORK/no-translations" >"$WORK/bin/qt.conf"
PROJECT1=$WORK/bin/Project1
rm -f "$TRACE"
start_and_settle
[ "$(said | wc -l)" -eq 1 ] && said | grep -qF "$WORK/no-translations/qtbase_de.qm" ||
    fail "stderr without Qt's German translation: $(cat "$WORK/app.err")"
end_with_ende
echo "PASS"
