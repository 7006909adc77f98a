#!/usr/bin/env bash
# Builds and runs the benchmarks (bench/): every benchmark with repetitions, in random order so that a
# change of the machine's load spreads over all of them, reported as median, mean, spread and
# coefficient of variation, then the ratios of the medians with their targets; then the peak memory of
# loading the largest bitmap and the photos of about 100 megapixels, measured from outside with
# /usr/bin/time -v; last the processor time of the program's first seconds.
#
#   tools/bench.sh [REPETITIONS] [benchmark flags...]     default 10 repetitions
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=${1:-10}
shift || true

bash tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target Project1Bench StartUpProbe Project1 lcdtool
bench=build/bench/Project1Bench
program=$PWD/build/src/Project1
work=$(mktemp -d)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
# Qt wants a private runtime folder; without one it says so on every start.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

# BM_StartUp/x starts the program on an X display: a private Xvfb, which writes its display number
# into the FIFO once it takes clients. Without Xvfb that benchmark says so in place of a figure.
if command -v Xvfb >/dev/null; then
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
    xvfb=$!
    read -r number <"$work/display" && export DISPLAY=:$number || unset DISPLAY
else
    unset DISPLAY
fi

echo "== machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true "$@"

# Peak memory: the window alone, then the window with a picture loaded and converted as "Bild laden"
# and "Bild > S/W" do, then the window with Qt's bare load of the same file. A load that fails (a photo
# beyond Qt's limit, before the program reads that format itself) says why in place of a figure.
error_of() { tail -1 "$work/error" | sed 's/^Project1Bench: //'; }
peak_kib() {
    QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$work/time" "$bench" --load-only "$1" "$2" >/dev/null 2>"$work/error" ||
        return 1
    awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time"
}
over_window() {  # LABEL KIB DECODED_KIB [TARGET_KIB]
    local verdict=""
    [ -z "${4:-}" ] || verdict=$(awk -v a="$2" -v t="$4" 'BEGIN {printf "   target <= %d KiB   %s", t, a <= t ? "met" : "MISSED"}')
    printf '   %-36s %8d KiB  (%.1f %% of the decoded size)%s\n' "$1" "$2" \
        "$(awk -v a="$2" -v d="$3" 'BEGIN {print 100 * a / d}')" "$verdict"
}

# KIND WxH DESCRIPTION [TARGET_KIB]: writes the picture, measures the three peaks and prints them; the
# target bounds the program's load over the window.
measure_memory() {
    local kind=$1 size=$2 description=$3 target=${4:-} picture extension program qt start
    extension=${kind/jpeg/jpg}
    picture=$work/picture-$size.$extension
    start=$SECONDS
    "$bench" --write-picture "$kind" "$size" "$picture"
    local width=${size%x*} height=${size#*x}
    local decoded=$((width * height * 4))
    echo
    echo "== peak memory (maximum resident set size), $size $description of $(stat -c %s "$picture") bytes"
    [ $((SECONDS - start)) -lt 2 ] || echo "   (writing it took $((SECONDS - start)) s)"
    echo "   decoded size $width * $height * 4 = $decoded bytes = $((decoded / 1024)) KiB"
    printf '   %-36s %8d KiB\n' "window only" "$none"
    if program=$(peak_kib program "$picture"); then
        printf '   %-36s %8d KiB\n' "window + program's load + conversion" "$program"
    else
        printf '   %-36s fails: %s\n' "window + program's load + conversion" "$(error_of)"
    fi
    if qt=$(peak_kib qt "$picture"); then
        printf '   %-36s %8d KiB\n' "window + Qt's bare load" "$qt"
    else
        printf '   %-36s fails: %s\n' "window + Qt's bare load" "$(error_of)"
    fi
    if [ -n "$program" ]; then
        over_window "program's load, over the window" $((program - none)) $((decoded / 1024)) "$target"
    elif [ -n "$target" ]; then
        printf '   %-36s not measured (target <= %d KiB)\n' "program's load, over the window" "$target"
    fi
    [ -z "$qt" ] || over_window "Qt's bare load, over the window" $((qt - none)) $((decoded / 1024))
    rm -f "$picture"
}

none=$(peak_kib none /dev/null) || { echo "the window alone fails: $(error_of)" >&2; exit 1; }
measure_memory bmp 6000x4000 "24-bit bitmap"
# The photos of a 108-megapixel camera and of 100 megapixels: a row-sampled load keeps a few rows of
# them, not the picture, so it stays within 16 MiB over the window.
measure_memory jpeg 12000x9000 "JPEG, quality 90," 16384
measure_memory png 10000x10000 "PNG, RGB," 16384
measure_memory webp 10000x10000 "WebP, lossy at quality 90," 16384

# A command-line tool is the whole process: lcdtool picture of a 12-megapixel JPEG, looked at only
# (--png, no port), sampled as the window samples it and averaged (--sample area, decoded at 1/8 as
# djpeg is here), beside libjpeg-turbo's own djpeg -scale 1/8, which must also read every compressed
# byte; the median of 21 runs of each, taken in turn.
photo=$work/photo-4000x3000.jpg
"$bench" --write-picture jpeg 4000x3000 "$photo"
run_us() {  # prints the microseconds that "$@" took
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
# Without a port: LCD_PORT unset here, not by a wrapper process, which would count for lcdtool alone.
unset LCD_PORT
: >"$work/tool.us"
: >"$work/area.us"
: >"$work/djpeg.us"
for _ in $(seq 21); do
    run_us build/src/lcdtool picture "$photo" --png "$work/photo.png" >>"$work/tool.us"
    run_us build/src/lcdtool picture "$photo" --sample area --png "$work/photo.png" >>"$work/area.us"
    run_us djpeg -scale 1/8 -outfile "$work/photo.ppm" "$photo" >>"$work/djpeg.us"
done
median() { sort -n "$1" | sed -n 11p; }
tool=$(median "$work/tool.us")
area=$(median "$work/area.us")
djpeg=$(median "$work/djpeg.us")
echo
echo "== a 12-megapixel JPEG from the command line (median of 21 runs)"
awk -v t="$tool" -v a="$area" -v d="$djpeg" 'BEGIN {
    printf "   lcdtool picture --png                  %8.1f ms\n", t / 1000
    printf "   lcdtool picture --sample area --png    %8.1f ms\n", a / 1000
    printf "   djpeg -scale 1/8                       %8.1f ms\n", d / 1000
    printf "   ratio %.2f   target <= 1.20   %s\n", t / d, t / d <= 1.2 ? "met" : "MISSED"
    printf "   ratio --sample area %.2f   target <= 1.20   %s\n", a / d, a / d <= 1.2 ? "met" : "MISSED" }'

# Processor time (user and system) of the program's first 3 seconds, started in an empty folder and in
# one of 20 000 files, on the offscreen platform with settings of its own each run, ended by SIGTERM:
# whatever lists a folder at start shows here, and not in the start-up's figure.
cpu_ms() {  # FOLDER
    local config pid ticks
    config=$(mktemp -d "$work/config.XXXXXX")
    (cd "$1" && XDG_CONFIG_HOME=$config LCD_PORT=trace:$work/cpu-trace.bin QT_QPA_PLATFORM=offscreen \
        exec "$program") 2>/dev/null &
    pid=$!
    sleep 3
    ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    kill "$pid"
    wait "$pid" || true
    echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
mkdir "$work/empty" "$work/files"
(cd "$work/files" && seq -f "picture-%05g.bmp" 1 20000 | xargs touch)
echo
echo "== processor time of the first 3 s after the start (three runs each)"
for folder in empty files; do
    printf '   %-36s %s ms\n' "started in $([ $folder = empty ] && echo 'an empty folder' || echo 'a folder of 20 000 files')" \
        "$(cpu_ms "$work/$folder") $(cpu_ms "$work/$folder") $(cpu_ms "$work/$folder")"
done

# lcdtool play as the whole process, decoding included, into a trace file: two GIFs written by Pillow,
# full motion (a fine checkerboard and its inverse in turn: every byte of the display changes at every
# frame) and a typical animation (a ball crossing a still scene), 300 frames each; first as fast as they
# go (--every-frame --speed 1000), then the typical one at its own pace, 40 ms a frame, for the processor
# time a second of animation costs. Each figure is what play --stats says.
if /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
    /usr/bin/python3 - "$work" <<'PY'
import sys
from PIL import Image, ImageDraw
work = sys.argv[1]
def checker(n):
    image = Image.new('L', (84, 48), 255)
    image.putdata([0 if (x + y + n) % 2 else 255 for y in range(48) for x in range(84)])
    return image
def ball(n):
    image = Image.new('L', (84, 48), 255)
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 42, 83, 47), fill=0)
    draw.rectangle((0, 0, 83, 47), outline=0)
    x = 8 + (n * 2) % 64
    draw.ellipse((x - 8, 16, x + 8, 32), fill=0)
    return image
for name, frame in (('full-motion', checker), ('typical', ball)):
    frames = [frame(n) for n in range(300)]
    frames[0].save(f'{work}/{name}.gif', save_all=True, append_images=frames[1:], duration=40, loop=0)
PY
    echo
    echo "== lcdtool play into a trace file (play --stats)"
    for clip in full-motion typical; do
        printf '   %-12s as fast as it goes: ' "$clip"
        LCD_PORT=trace:$work/play.bin build/src/lcdtool play --stats --every-frame --speed 1000 --loop 1 \
            "$work/$clip.gif" 2>&1 | sed 's/^lcdtool: //'
    done
    printf '   typical      at 25 frames a second: '
    LCD_PORT=trace:$work/play.bin build/src/lcdtool play --stats --loop 1 "$work/typical.gif" 2>&1 | sed 's/^lcdtool: //'
else
    echo "== lcdtool play: no figures without Pillow (python3-pil)"
fi
