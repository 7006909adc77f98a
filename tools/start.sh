#!/usr/bin/env bash
# Installs what building and running need (tools/install-deps.sh --run), builds the programs, and starts
# Project1. LCD_PORT chooses the port device (README); the arguments are Project1's.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --run
# A build tree made here leaves the tests out, whose libraries only tools/test.sh installs; one that
# is there already keeps its settings.
fresh=()
[ -f build/CMakeCache.txt ] || fresh=(-DBUILD_TESTING=OFF)
cmake -S . -B build -G Ninja "${fresh[@]}"
# Every program the README runs from build/src/, and the module lcdtool loads for the formats that Qt
# reads (GIF, WebP, ...). tests/e2e/ReadmeExamples.sh checks this list against the README.
programs=(Project1 lcdtool lcdtool-qt-formats)
cmake --build build --target "${programs[@]}"
exec build/src/Project1 "$@"
