#!/usr/bin/env bash
# Builds everything and runs every test. --sanitize builds with ASan + UBSan in build-asan/.
# --web builds the browser page (tools/web.sh) and runs its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  tools/setup.sh --web
  out=$PWD/build-web/page
  tools/web.sh "$out"
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  # The bot's run is compared with the native build's where there is one (tools/test.sh).
  [ -x build/emberstone ] && export EMBER_NATIVE=$PWD/build/emberstone
  cd web
  EMBER_WEB_OUT=$out exec node --test --test-timeout=300000 test/*.test.js
fi
tools/setup.sh
dir=build; type=RelWithDebInfo; extra=()
if [ "${1:-}" = "--sanitize" ]; then dir=build-asan; type=Debug; extra=(-DEMBER_SANITIZE=ON); fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=$type "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
