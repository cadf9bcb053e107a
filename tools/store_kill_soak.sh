#!/usr/bin/env bash
# Soak of the store's kill test: the real game killed with SIGKILL at random moments while it
# gains coins and unlocks levels, 1000 times by default (a step of its own in CI; the suite kills
# 15 times). Every store state older than 1.5 s at a kill must survive and the file must always
# parse. The games mostly wait on real time: the soak is cheap on two cores.
#   tools/store_kill_soak.sh [KILLS] [SEED]     (builds build/ first; about 7 minutes for 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target ember_tests emberstone
export EMBER_STORE_KILLS=$kills
[ -n "${2:-}" ] && export EMBER_STORE_KILL_SEED=$2
exec build/ember_tests --gtest_filter='StoreKill.*'
