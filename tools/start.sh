#!/usr/bin/env bash
# Installs what is missing, builds, and starts Project1. LCD_PORT chooses the port device (README).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target Project1
exec build/src/Project1 "$@"
