#!/usr/bin/env bash
# Builds everything and runs every test: unit, window (offscreen) and end-to-end (under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
