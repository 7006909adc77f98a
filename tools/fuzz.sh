#!/usr/bin/env bash
# Runs one libFuzzer target for a given time, starting from its committed seed corpus.
# Usage: tools/fuzz.sh TARGET SECONDS     e.g. tools/fuzz.sh EmulatorFuzz 600, tools/fuzz.sh PictureFuzz 600
# New inputs go to build-fuzz/corpus/TARGET; a crash is written to build-fuzz/ as crash-*, an input that
# takes longer than FUZZ_TIMEOUT seconds (default 5) as timeout-*: a small file must never cost
# minutes, so a slow input is a finding like a crash. The last lines of the output are the figures:
# stat::number_of_executed_units, stat::new_units_added, ...
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target, e.g. EmulatorFuzz}
seconds=${2:-60}
timeout=${FUZZ_TIMEOUT:-5}

bash tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLCD_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz --target "$target"

seeds=fuzz/corpus/$(echo "$target" | sed 's/Fuzz$//; s/\([a-z]\)\([A-Z]\)/\1-\2/g' | tr '[:upper:]' '[:lower:]')
work=build-fuzz/corpus/$target
mkdir -p "$work"
cd build-fuzz
# Qt and the font libraries keep some allocations for the life of the process; they are not leaks of
# one input.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/../tools/sanitizer/lsan.supp \
    "./fuzz/$target" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 "../$work" "../$seeds"
