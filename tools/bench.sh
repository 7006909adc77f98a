#!/usr/bin/env bash
# Builds and runs the benchmarks (bench/): every benchmark with repetitions, in random order so that a
# change of the machine's load spreads over all of them, reported as median, mean, spread and
# coefficient of variation, then the ratios of the medians with their targets; then the peak memory of
# loading the largest picture, measured from outside with /usr/bin/time -v.
#
#   tools/bench.sh [REPETITIONS] [benchmark flags...]     default 10 repetitions
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=${1:-10}
shift || true

bash tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target Project1Bench StartUpProbe
bench=build/bench/Project1Bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Qt wants a private runtime folder; without one it says so on every start.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

echo "== machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true "$@"

# Peak memory: the window alone, then the window with the largest picture loaded and converted as
# "Bild laden" and "Bild > S/W" do, then the window with Qt's bare load of the same file.
picture=$work/picture-6000x4000.bmp
"$bench" --write-picture 6000x4000 "$picture"
peak_kib() {
    QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$bench" --load-only "$1" "$picture" 2>&1 >/dev/null |
        awk -F': ' '/Maximum resident set size/ {print $2}'
}
none=$(peak_kib none)
program=$(peak_kib program)
qt=$(peak_kib qt)
decoded=$((6000 * 4000 * 4))
echo
echo "== peak memory (maximum resident set size), 6000x4000 24-bit bitmap of $(stat -c %s "$picture") bytes"
echo "   decoded size 6000 * 4000 * 4 = $decoded bytes = $((decoded / 1024)) KiB"
printf '   %-36s %8d KiB\n' "window only" "$none" \
    "window + program's load + conversion" "$program" "window + Qt's bare load" "$qt"
printf '   %-36s %8d KiB  (%.1f %% of the decoded size)\n' "program's load, over the window" \
    "$((program - none))" "$(awk -v a=$((program - none)) -v d=$((decoded / 1024)) 'BEGIN {print 100 * a / d}')"
printf '   %-36s %8d KiB  (%.1f %% of the decoded size)\n' "Qt's bare load, over the window" \
    "$((qt - none))" "$(awk -v a=$((qt - none)) -v d=$((decoded / 1024)) 'BEGIN {print 100 * a / d}')"
