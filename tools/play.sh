#!/usr/bin/env bash
# Builds the game and starts it; arguments go to the game (e.g. --scene Level2).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target emberstone
exec build/emberstone "$@"
