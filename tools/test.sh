#!/usr/bin/env bash
# Builds everything and runs every test. --sanitize builds with ASan + UBSan in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
dir=build; type=RelWithDebInfo; extra=()
if [ "${1:-}" = "--sanitize" ]; then dir=build-asan; type=Debug; extra=(-DEMBER_SANITIZE=ON); fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=$type "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
