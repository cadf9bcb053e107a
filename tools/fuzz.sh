#!/usr/bin/env bash
# Fuzzes the readers of outside data: the store file, scene data with templates, automation
# scripts, recordings (fuzz/FuzzTargets.h). Builds them with clang-14 (libFuzzer, ASan, UBSan) in
# build-fuzz/ and runs each in turn.
#
#   tools/fuzz.sh [--seconds N] [--ci] [TARGET...]   TARGET: store scene script recording (default: all)
#
# --seconds: per target (default 60; give it an hour or a night to look harder), --ci: a fixed
# seed, so that a run repeats what it tried.
# Seeds come from content/, tests/ and fuzz/seeds/; build-fuzz/corpus/TARGET keeps what the
# fuzzer finds between runs. A failing input is saved as build-fuzz/crash-TARGET-*: put it under
# tests/fixtures/fuzz/TARGET/ with the fix, so that the tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60 ci=0 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --ci) ci=1; shift ;;
    store|scene|script|recording) targets+=("$1"); shift ;;
    *) echo "usage: tools/fuzz.sh [--seconds N] [--ci] [store|scene|script|recording ...]" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(store scene script recording)

tools/setup.sh
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "fuzz: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

out=build-fuzz
launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
start=$(date +%s)
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE= -DEMBER_FUZZ=ON \
  -DEMBER_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$out" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
echo "fuzz: built in $(( $(date +%s) - start )) s"

# Seed corpora: what the game reads, as it ships and as the tests use it.
seed() {  # TARGET FILE...
  local dir="$out/corpus/$1"; shift
  mkdir -p "$dir"
  for f in "$@"; do cp -f "$f" "$dir/seed-$(echo "$f" | tr '/' '_')"; done
}
seed scene content/scenes/*/*.json content/templates/*/*.json tests/fixtures/*/*.json
seed store fuzz/seeds/store/*.json
seed script tests/scripts/*.txt
seed recording fuzz/seeds/recording/*.rec
[ -d tests/fixtures/fuzz ] && for t in store scene script recording; do
  [ -d "tests/fixtures/fuzz/$t" ] && seed "$t" tests/fixtures/fuzz/"$t"/*
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0 summary=()
for t in "${targets[@]}"; do
  flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -dict="fuzz/$t.dict" -artifact_prefix="$out/crash-$t-")
  [ "$ci" -eq 1 ] && flags+=(-seed=1)
  log="$out/fuzz-$t.log"
  echo "fuzz: $t for ${seconds} s"
  if "$out/fuzz_$t" "${flags[@]}" "$out/corpus/$t" >"$log" 2>&1; then result=ok; else result=FAILED; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{print $2}')
  summary+=("$t: $result, ${runs:-?} executions, corpus $(ls "$out/corpus/$t" | wc -l) inputs")
  if [ "$result" = FAILED ]; then
    grep -E "ERROR|SUMMARY|Test unit written|fuzz: " "$log" | head -20 >&2
  fi
done
printf 'fuzz: %s\n' "${summary[@]}"
echo "fuzz: total $(( $(date +%s) - start )) s"
exit $status
