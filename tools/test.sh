#!/usr/bin/env bash
# Builds everything and runs every test: unit, window (offscreen) and end-to-end (under Xvfb); then the
# whole suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --test

cmake -S . -B build -G Ninja -DBUILD_TESTING=ON  # tools/start.sh may have made build/ without the tests
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLCD_SANITIZE=ON
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"  # sets the sanitizers' options itself
