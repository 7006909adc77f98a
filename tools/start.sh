#!/usr/bin/env bash
# Installs what building and running need (tools/install-deps.sh --run), builds, and starts Project1.
# LCD_PORT chooses the port device (README); the arguments are Project1's.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --run
# A build tree made here leaves the tests out, whose libraries only tools/test.sh installs; one that
# is there already keeps its settings.
fresh=()
[ -f build/CMakeCache.txt ] || fresh=(-DBUILD_TESTING=OFF)
cmake -S . -B build -G Ninja "${fresh[@]}"
cmake --build build --target Project1
exec build/src/Project1 "$@"
