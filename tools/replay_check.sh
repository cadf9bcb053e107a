#!/usr/bin/env bash
# The same recording replays the same in the Release build (build/) and in the sanitizer build
# (build-asan/): the bot's runs recorded in one build replay in the other to the same frame count,
# result and final state dump, byte for byte. Run after tools/test.sh and tools/test.sh --sanitize
# (CI does both first).
set -uo pipefail
cd "$(dirname "$0")/.."
release=build/emberstone sanitized=build-asan/emberstone
for b in "$release" "$sanitized"; do
  if [ ! -x "$b" ]; then
    echo "replay_check: $b is missing: build it first (tools/test.sh, tools/test.sh --sanitize)"
    exit 2
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

passed=0 failed=0
# check NAME RECORDING-BINARY REPLAYING-BINARY SCENE
check() {
  local name=$1 from=$2 to=$3 scene=$4 d="$tmp/$1"
  mkdir -p "$d"
  "$from" --headless --autoplay --scene "$scene" --data-dir "$d/data" --record "$d/run.rec" \
    --dump "$d/recorded.json" >"$d/recorded.out" 2>"$d/recorded.err"
  local recorded=$?
  "$to" --headless --replay "$d/run.rec" --dump "$d/replayed.json" >"$d/replayed.out" 2>"$d/replayed.err"
  local replayed=$?
  local why=""
  if [ $recorded -ne 0 ] && [ $recorded -ne 3 ]; then why="the recorded run failed ($recorded): $(cat "$d/recorded.err")"
  elif [ $replayed -ne $recorded ]; then why="exit $replayed, the recorded run's $recorded: $(cat "$d/replayed.err")"
  elif ! cmp -s "$d/recorded.out" "$d/replayed.out"; then why="another result: $(cat "$d/replayed.out")"
  elif ! cmp -s "$d/recorded.json" "$d/replayed.json"; then why="the final dumps differ"
  fi
  if [ -z "$why" ]; then
    passed=$((passed + 1))
    echo "replay_check: $name: $(cat "$d/recorded.out"), the same in both builds"
  else
    failed=$((failed + 1))
    echo "replay_check: $name: FAILED: $why"
  fi
}

# Recording under the sanitizers is slow (the bot's own work): a sample there, every stage here.
check "Level1 release->sanitized" "$release" "$sanitized" Level1
check "Level29 release->sanitized" "$release" "$sanitized" Level29
check "Fire14 release->sanitized" "$release" "$sanitized" Fire14
check "Level1 sanitized->release" "$sanitized" "$release" Level1
echo "replay_check: $passed passed, $failed failed"
[ $failed -eq 0 ]
