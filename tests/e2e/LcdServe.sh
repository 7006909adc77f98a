#!/usr/bin/env bash
# lcdtool serve with LCDproc's own clients, the display read back from the server's trace: the server's
# screen while no client has one; the lcdproc client's CPU, memory, load, time and uptime screens, one
# client at a time; an IO::LCDproc script's title and strings at the cells it named, umlauts drawn with
# the server's glyphs; a screen that goes with its client; and SIGTERM ending the server with the exit
# write. On a free port the system chooses, never 13666, which an installed LCDd may hold.
source "$(dirname "$0")/lib.sh"
: "${LCDCELLS:?}"

SERVE=$WORK/serve.bin
LCD_PORT=trace:$SERVE "$LCDTOOL" serve --listen 127.0.0.1:0 2>"$WORK/serve.err" &
SERVER=$!
CHILD_PIDS+=("$SERVER")
listening() { grep -q "^lcdtool: serving LCDproc's client protocol on 127.0.0.1:[0-9]*$" "$WORK/serve.err"; }
wait_until listening || fail "the server does not say where it listens: $(cat "$WORK/serve.err")"
PORT=$(sed -n 's/^lcdtool: serving .* on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/serve.err")

cells() { "$LCDCELLS" "$SERVE"; }
# Line N (1 to 6) of the display's cells holds TEXT.
shows() { cells | sed -n "$1p" | grep -qF -- "$2"; }
expect_shown() {  # LINE TEXT WHAT
    wait_until shows "$1" "$2" || fail "$3: line $1 is not \"$2\"; the display shows:
$(cells)"
}

expect_shown 2 "Clients: 0" "the server's own screen"

# show --follow draws the trace as it grows: into a file, each picture 24 lines of half blocks and a
# blank line.
"$LCDTOOL" show --follow "$SERVE" >"$WORK/follow.txt" 2>&1 &
FOLLOW=$!
CHILD_PIDS+=("$FOLLOW")
pictures() { grep -c '^$' "$WORK/follow.txt" || true; }

# The lcdproc client with one screen at a time, in its own configuration: Debian's enables five.
screen_config() {  # SCREEN
    local config=$WORK/lcdproc-$1.conf s
    {
        echo "[lcdproc]"
        for s in CPU Iface Memory Load TimeDate About SMP-CPU OldTime BigClock Uptime Battery CPUGraph ProcSize Disk MiniClock; do
            printf '[%s]\nActive=%s\n' "$s" "$([ "$s" = "$1" ] && echo true || echo false)"
        done
    } >"$config"
    echo "$config"
}
run_lcdproc() {  # SCREEN LINE TEXT
    lcdproc -f -c "$(screen_config "$1")" -s 127.0.0.1 -p "$PORT" >"$WORK/lcdproc.log" 2>&1 &
    local client=$!
    CHILD_PIDS+=("$client")
    expect_shown "$2" "$3" "lcdproc's $1 screen"
    kill "$client"
    wait "$client" 2>/dev/null || true
    expect_shown 2 "Clients: 0" "the server's own screen after lcdproc's $1 screen"
}
# What each screen shows at 14 columns that its neighbours do not; a title that is too long scrolls, and
# the lcdproc client changes some of its titles in turn with the host's name, so a text in a title is
# awaited until it comes round.
run_lcdproc CPU 4 "100%"
run_lcdproc Memory 1 "SWAP"
run_lcdproc Load 1 "LOAD"
run_lcdproc TimeDate 2 "Up "
run_lcdproc Uptime 1 "UPTI"

# IO::LCDproc: a title and two strings, the second with umlauts sent as UTF-8; the script stays
# connected until its input ends.
cat >"$WORK/client.pl" <<'PERL'
use strict;
use IO::LCDproc;
my ($port) = @ARGV;
my $client = IO::LCDproc::Client->new(name => "e2e", host => "127.0.0.1", port => $port);
my $screen = IO::LCDproc::Screen->new(name => "e2e", heartbeat => 0);
my $title = IO::LCDproc::Widget->new(name => "title", type => "title");
my $first = IO::LCDproc::Widget->new(name => "first", xPos => 1, yPos => 2);
my $second = IO::LCDproc::Widget->new(name => "second", xPos => 3, yPos => 4);
$client->add($screen);
$screen->add($title, $first, $second);
$client->connect() or die "cannot connect: $!";
$client->initialize();
$title->set(data => "Perl");
$first->set(data => "Hello there");
$second->set(data => "Grüße ÄÖÜ");
$client->flushAnswers();
print "set\n";
$| = 1;
while (<STDIN>) {}
PERL
mkfifo "$WORK/perl.in"
perl "$WORK/client.pl" "$PORT" <"$WORK/perl.in" >"$WORK/perl.out" 2>&1 &
PERL_CLIENT=$!
CHILD_PIDS+=("$PERL_CLIENT")
exec 3>"$WORK/perl.in"
expect_shown 4 "  Grüße ÄÖÜ" "IO::LCDproc's second string at (3, 4), with umlauts"
expect_shown 2 "Hello there" "IO::LCDproc's first string at (1, 2)"
expect_shown 1 " Perl " "IO::LCDproc's title"
exec 3>&-
wait "$PERL_CLIENT" || fail "the IO::LCDproc script failed: $(cat "$WORK/perl.out")"
expect_shown 2 "Clients: 0" "the server's own screen after the script's end"

# The clients' screens came and went while show --follow drew: many pictures, in half blocks.
followed() { [ "$(pictures)" -ge 5 ]; }
wait_until followed || fail "show --follow drew $(pictures) pictures"
grep -q $'\u2580\|\u2584\|\u2588' "$WORK/follow.txt" || fail "show --follow drew no half block"
[ "$(sed -n 1,25p "$WORK/follow.txt" | LC_ALL=C.UTF-8 wc -m)" -eq $((24 * 85 + 1)) ] ||
    fail "show --follow's picture is not 24 lines of 84 characters and a blank line"
kill "$FOLLOW"
wait "$FOLLOW" 2>/dev/null || true

# SIGTERM: the server ends with status 0, and the exit's 0x00 is the trace's last write.
kill -TERM "$SERVER"
status=0
wait "$SERVER" || status=$?
[ "$status" -eq 0 ] || fail "the server ended with status $status: $(cat "$WORK/serve.err")"
[ "$(tail -c 1 "$SERVE" | od -An -tx1 | tr -d ' ')" = 00 ] || fail "the trace does not end with the exit's 0x00"
"$LCDTOOL" decode --strict "$SERVE" >"$WORK/decode.txt" || fail "the wire has faults: $(grep '^!' "$WORK/decode.txt" | head -5)"
