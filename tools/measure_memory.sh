#!/usr/bin/env bash
# Peak memory (maximum resident set) of the game playing a level: headless for 1200 frames, and
# in a window under a private X server (Xvfb) for 600 frames. Goal: under 80 MB each.
#
#   tools/measure_memory.sh [--binary PATH] [--scene NAME] [--goal MB]
#
# Without --binary it builds and uses build/emberstone (the build tools/play.sh makes). Exit code
# 1 when a run fails or goes over the goal. Sound plays through SDL's dummy device unless
# SDL_AUDIODRIVER says otherwise (the mixer and the synthesised clips are counted either way).
set -euo pipefail
cd "$(dirname "$0")/.."

binary="" scene="Level1" goal_mb=80
while [[ $# -gt 0 ]]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --scene) scene="$2"; shift 2 ;;
    --goal) goal_mb="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "measure_memory: unknown option $1" >&2; exit 2 ;;
  esac
done
if [[ -z "$binary" ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target emberstone >/dev/null
  binary=build/emberstone
fi
[[ -x /usr/bin/time ]] || { echo "measure_memory: needs /usr/bin/time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

status=0
# Runs the game under /usr/bin/time; prints the peak in MB and checks it against the goal. While
# it runs, /proc says how much of that is files mapped (program and shared libraries, e.g. a
# software GL driver's code) and how much the process's own memory (anonymous).
measure() {
  local label="$1"; shift
  env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" /usr/bin/time -f '%M' -o "$work/kb" \
    "$binary" --data-dir "$work/data-$label" --scene "$scene" "$@" >"$work/out" 2>&1 &
  local timer=$! game="" anon=0 file=0 samples=0 a f
  while kill -0 "$timer" 2>/dev/null; do
    [[ -n "$game" ]] || game=$(pgrep -P "$timer" || true)
    if [[ -n "$game" && -r /proc/$game/status ]]; then
      a=$(awk '/^RssAnon:/ { print $2 }' "/proc/$game/status" 2>/dev/null || true)
      f=$(awk '/^RssFile:/ { print $2 }' "/proc/$game/status" 2>/dev/null || true)
      [[ -n "$a" && "$a" -gt "$anon" ]] && anon=$a
      [[ -n "$f" && "$f" -gt "$file" ]] && file=$f
      samples=$((samples + 1))
    fi
    sleep 0.1
  done
  if ! wait "$timer"; then
    echo "$label: the game failed:" >&2; cat "$work/out" >&2; status=1; return
  fi
  local kb verdict="ok"
  kb=$(tail -n 1 "$work/kb")
  if awk -v k="$kb" -v g="$goal_mb" 'BEGIN { exit !(k / 1024 >= g) }'; then verdict="OVER"; status=1; fi
  # A run of under a second is too short for the samples to find its peak: no breakdown then.
  awk -v l="$label" -v s="$scene" -v a="$*" -v k="$kb" -v g="$goal_mb" -v v="$verdict" \
    -v an="$anon" -v fi="$file" -v n="$samples" 'BEGIN {
      printf "%-9s %-7s %s: peak %.1f MB (goal < %s MB) %s", l, s, a, k / 1024, g, v
      if (n >= 10) printf "; sampled every 0.1 s: own memory %.1f MB, files mapped %.1f MB", an / 1024, fi / 1024
      printf "\n" }'
}

measure headless --headless --frames 1200

if command -v Xvfb >/dev/null; then
  # Xvfb picks a free display itself and tells us which on descriptor 3.
  exec 3> >(cat >"$work/display")
  Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  if [[ -s "$work/display" ]]; then
    DISPLAY=":$(head -n 1 "$work/display")" SDL_VIDEODRIVER=x11 measure windowed --frames 600
  else
    echo "windowed: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; status=1
  fi
else
  echo "windowed: skipped (no Xvfb; Debian package xvfb)" >&2
fi
exit "$status"
