#!/usr/bin/env bash
# lcdtool export, the real executable: a picture's result written as a C array, an X bitmap, a PBM and
# a PNG, each read back by lcdtool picture to the same result (compared as picture's own PNGs of it); a
# bad name, a PNG without --out and an unknown --sample refused with status 2.
source "$(dirname "$0")/lib.sh"

# 42 x 24 pixels of diagonal stripes in grays, stretched to the preview by the loader.
for y in $(seq 0 23); do
    row=""
    for x in $(seq 0 41); do
        g=$(( (x + y) % 6 < 3 ? 0x20 : 0xE0 ))
        row+=$(printf '%02X%02X%02X ' "$g" "$g" "$g")
    done
    echo "$row"
done >"$WORK/stripes.txt"
"$LCDBITMAP" "$WORK/stripes.bmp" <"$WORK/stripes.txt" || fail "lcdbitmap failed"
"$LCDTOOL" picture "$WORK/stripes.bmp" --png "$WORK/expected.png" || fail "picture of the bitmap failed"

for format in c xbm pbm png; do
    "$LCDTOOL" export "$WORK/stripes.bmp" --format "$format" --name stripes --out "$WORK/stripes-out.$format" ||
        fail "export --format $format failed"
    "$LCDTOOL" picture "$WORK/stripes-out.$format" --png "$WORK/back-$format.png" ||
        fail "picture cannot read back the exported $format"
    cmp -s "$WORK/expected.png" "$WORK/back-$format.png" || fail "the exported $format reads back to another result"
done
grep -q "^const unsigned char stripes\[504\] = {" "$WORK/stripes-out.c" || fail "C array: $(head -5 "$WORK/stripes-out.c")"
# "P4\n84 48\n"
[ "$(head -c 9 "$WORK/stripes-out.pbm" | od -An -tx1 | tr -d ' \n')" = 50340a38342034380a ] ||
    fail "PBM header: $(head -c 9 "$WORK/stripes-out.pbm" | od -c)"
# To standard output without --out.
"$LCDTOOL" export "$WORK/stripes.bmp" --format xbm --name stripes | cmp -s - "$WORK/stripes-out.xbm" ||
    fail "export to standard output differs from --out"

for bad in "--format c --name 9lives" "--format png" "--format c --sample bogus"; do
    status=0
    # shellcheck disable=SC2086  # the options are words
    "$LCDTOOL" export "$WORK/stripes.bmp" $bad >"$WORK/bad.out" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "export $bad: status $status, $(cat "$WORK/bad.out")"
done
