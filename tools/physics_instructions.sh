#!/usr/bin/env bash
# The engine frame against the bare Box2D step by instructions (callgrind), at equal simulated
# time: BM_EngineVsBareBox2D under callgrind, inclusive instructions of one simulated second of
# each (valgrind must be installed). Usage: tools/physics_instructions.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build}/ember_bench"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$bench" \
  --benchmark_filter='^BM_EngineVsBareBox2D$' --benchmark_min_time=0.2 >"$out/log" 2>&1
callgrind_annotate --inclusive=yes "$out/cg" >"$out/annotate" 2>/dev/null
ir() { grep -E "^ *[0-9,]+ .*[^:]:\(anonymous namespace\)::$1\(" "$out/annotate" | head -1 | awk '{gsub(",","",$1); print $1}'; }
engine=$(ir engineSecond)
bare=$(ir bareSecond)
[ -n "$engine" ] && [ -n "$bare" ] || { echo "physics_instructions: no figures (see $out)" >&2; exit 1; }
awk -v e="$engine" -v b="$bare" 'BEGIN {
  printf "engine %d instructions, bare Box2D %d instructions, ratio %.3f\n", e, b, e / b }'
