#!/usr/bin/env bash
# The Debian package as a user gets it: built from this build tree, listed, unpacked into a private root,
# and the program started from there as the menu entry starts it. It must find its Qt libraries on the
# system, write the display's start-up sequence, and leave the port at a single 0x00 on SIGTERM.
#
# Expects CPACK (the cpack command), CPACK_CONFIG (the build tree's CPackConfig.cmake), LCDWIRE; the
# package's own lcdtool reads the trace.
source "$(dirname "$0")/../e2e/lib.sh"

# Into this test's own folder: parallel tests and the build tree's own outputs stay untouched.
"$CPACK" -G DEB --config "$CPACK_CONFIG" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$WORK/cpack.log")"
debs=("$WORK"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
dpkg-deb -I "$deb" >"$WORK/info" || fail "dpkg-deb cannot read $deb"

# Control data: the name, the Qt libraries and libpng found by dpkg-shlibdeps, Qt's image-format
# plugins and translations, and nothing that runs on install.
[ "$(dpkg-deb -f "$deb" Package)" = project1-lcd ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libpng16-16 libjpeg62-turbo libstdc++6 libc6 qt6-image-formats-plugins qt6-translations-l10n; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done
members=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | xargs)
[ "$members" = "control md5sums" ] || fail "control members: $members (no maintainer scripts expected)"

# Debian's own check of the package finds no error and no warning (its output names each one).
command -v lintian >/dev/null || fail "lintian is not installed (tools/install-deps.sh)"
lintian --fail-on none "$deb" >"$WORK/lintian" 2>&1 || fail "lintian failed: $(cat "$WORK/lintian")"
! grep -E '^(E|W): ' "$WORK/lintian" || fail "lintian finds errors or warnings"

# Contents: exactly these files, the executable executable by everyone; the documentation folder with
# the README and every file of docs/.
dpkg-deb -c "$deb" >"$WORK/contents"
files=$(awk '$1 !~ /^d/ { print $6 }' "$WORK/contents" | sort | xargs)
doc=./usr/share/doc/project1-lcd
docs=$(cd "$(dirname "$0")/../.." && find docs -type f | sed "s|^|$doc/|")
expected=$(sort <<EOF | xargs
./usr/bin/Project1
./usr/bin/lcdtool
./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/lcdtool/lcdtool-qt-formats.so
./usr/lib/systemd/system/lcdtool-serve.service
./usr/lib/udev/rules.d/60-project1-parport.rules
./usr/share/applications/project1-lcd.desktop
./usr/share/icons/hicolor/scalable/apps/project1-lcd.svg
./usr/share/man/man1/Project1.1.gz
./usr/share/man/man1/lcdtool.1.gz
$doc/README.md
$doc/changelog.gz
$doc/copyright
$docs
EOF
)
[ "$files" = "$expected" ] || fail "package files: $(diff <(xargs -n1 <<<"$expected") <(xargs -n1 <<<"$files"))"
grep -Eq '^-rwxr-xr-x root/root .* \./usr/bin/Project1$' "$WORK/contents" ||
    fail "executable entry: $(grep Project1 "$WORK/contents")"
grep -Eq '^-rwxr-xr-x root/root .* \./usr/bin/lcdtool$' "$WORK/contents" ||
    fail "lcdtool entry: $(grep lcdtool "$WORK/contents")"

ROOT=$WORK/root
dpkg-deb -x "$deb" "$ROOT"
LCDTOOL=$ROOT/usr/bin/lcdtool
# lcdtool runs from the package, and its manual page is a gzip'd roff page about it.
"$ROOT/usr/bin/lcdtool" --version | grep -Eqx 'lcdtool [0-9]+\.[0-9]+\.[0-9]+' || fail "installed lcdtool --version"
# lcdtool links no Qt; Qt's readers come from its module, found beside the installation. A copy of
# lcdtool without its module still reads the formats of its own, and says why it cannot read the others.
ldd "$LCDTOOL" >"$WORK/lcdtool-libraries"  # not piped: a grep -q that ends early would break ldd's pipe
! grep -q 'libQt' "$WORK/lcdtool-libraries" || fail "lcdtool links Qt: $(grep libQt "$WORK/lcdtool-libraries" | xargs)"
printf 'P3\n2 1\n255\n0 0 0 255 255 255\n' >"$WORK/two.ppm"
: >"$WORK/empty.bmp"
"$LCDTOOL" picture "$WORK/two.ppm" --png "$WORK/two.png" || fail "installed lcdtool cannot read a PPM through its module"
mkdir "$WORK/alone"
cp "$LCDTOOL" "$WORK/alone/"
"$WORK/alone/lcdtool" picture "$WORK/empty.bmp" --png "$WORK/empty.png" || fail "lcdtool without its module cannot read a bitmap"
status=0
"$WORK/alone/lcdtool" picture "$WORK/two.ppm" --png "$WORK/two.png" 2>"$WORK/alone.err" || status=$?
[ "$status" -eq 1 ] && grep -q "^lcdtool: the module for Qt's image formats cannot be loaded: .*lcdtool-qt-formats.so" "$WORK/alone.err" ||
    fail "lcdtool without its module, on a PPM: status $status, $(cat "$WORK/alone.err")"
for page in lcdtool Project1; do
    gzip -t "$ROOT/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip'd"
    grep -q "^\.TH ${page^^} 1" <(zcat "$ROOT/usr/share/man/man1/$page.1.gz") || fail "$page.1.gz is no manual page"
done
# The changelog's latest entry is this version's; the copyright file is machine-readable.
zcat "$ROOT/$doc/changelog.gz" >"$WORK/changelog"
[ "$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "changelog's version $(dpkg-parsechangelog -l "$WORK/changelog" -S Version) is not the package's"
head -1 "$ROOT/$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
exe=$ROOT/usr/bin/Project1
readelf -d "$exe" | grep -Eq 'R(UN)?PATH' && fail "executable carries a library path: $(readelf -d "$exe" | grep -E 'R(UN)?PATH')"

# The menu entry: valid, starting the installed executable, with an icon that is installed too.
entry=$ROOT/usr/share/applications/project1-lcd.desktop
desktop-file-validate "$entry" || fail "invalid desktop entry"
value() { sed -n "s/^$1=//p" "$entry"; }
[ -x "$ROOT/usr/bin/$(value Exec)" ] || fail "Exec=$(value Exec) is not the installed executable"
icon=$ROOT/usr/share/icons/hicolor/scalable/apps/$(value Icon).svg
[ -f "$icon" ] || fail "no icon for Icon=$(value Icon)"
xmllint --noout "$icon" || fail "icon is not well-formed SVG"
grep -qx 'Categories=Utility;Electronics;' "$entry" || fail "categories: $(value Categories)"
grep -Eq '^SUBSYSTEM=="ppdev", KERNEL=="parport\[0-9\]\*", GROUP="lp", MODE="0660"$' \
    "$ROOT/usr/lib/udev/rules.d/60-project1-parport.rules" || fail "udev rule does not give parport* to group lp"

# Started as from the menu: a clean environment, no window system, the port as a trace.
env -i PATH=/usr/bin:/bin HOME="$WORK" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" QT_QPA_PLATFORM=offscreen \
    LCD_PORT="trace:$TRACE" "$exe" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
wait_trace "$STARTUP"
kill -0 "$APP_PID" 2>/dev/null || fail "Project1 ended by itself"
kill -TERM "$APP_PID"
wait_exit 0
[ "$(trace_size)" -eq $((STARTUP + 1)) ] || fail "trace has $(trace_size) bytes, expected $((STARTUP + 1))"
expect_trace_starts "00 e8 f8"
expect_one_trailing_zero

# What the controller took in: a bit at each rising clock edge while chip enable is low and reset high;
# "c XX" for a command byte, "d XX" for a display data byte.
received=$(od -An -v -tu1 "$TRACE" | awk '
    { for (i = 1; i <= NF; i++) {
        v = $i; sclk = v % 2; sdin = int(v / 2) % 2; dc = int(v / 4) % 2; sce = int(v / 8) % 2; res = int(v / 16) % 2
        if (!res || sce) { n = 0; b = 0 }
        else if (sclk && !prev) { b = b * 2 + sdin; if (++n == 8) { printf "%s %02x\n", dc ? "d" : "c", b; n = 0; b = 0 } }
        prev = sclk } }')
want=$(
    printf 'c %s\n' 21 c2 13 20 09
    for y in 0 1 2 3 4 5; do
        printf 'c 80\nc 4%d\n' "$y"
        for _ in $(seq 84); do echo 'd 00'; done
    done
    printf 'c %s\n' 08 0c 80 40
)
[ "$received" = "$want" ] || fail "start-up bytes differ: $(diff <(echo "$want") <(echo "$received") | head -8)"

screen=$(screen_before_exit)
for line in 'x 0' 'y 0' 'powerdown 0' 'mode normal' 'violations 0'; do
    grep -qx "$line" <<<"$screen" || fail "display state lacks '$line': $(head -6 <<<"$screen" | xargs)"
done
grep -q '#' <<<"$screen" && fail "display not blank after start-up"
echo "PASS"
