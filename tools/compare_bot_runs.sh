#!/usr/bin/env bash
# Plays every level and boss stage with the bot in two builds of the game and counts the runs
# whose state dumps differ (`realtime` left out: it is the only wall-clock figure in a dump).
#
#   tools/compare_bot_runs.sh [--base REV] [--paths 'PATHSPEC...'] [--seeds N] [--scenes 'A B']
#                             [--jobs N] [--work DIR]
#
# "new" is the working tree as it is; "old" is a copy of it with PATHSPEC (default: src) taken
# from REV (default: main), so both play the same content and differ only in that code. Example,
# the physics of an older commit against today's: --base 0c5f1c7 --paths 'src/engine/Physics*'.
# Both are Release builds (bench off) under DIR (default: $TMPDIR/ember-compare), kept between
# runs so that ccache and make only redo what changed. Exit code 1 when any run differs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
base=main paths=src seeds=3 scenes="" jobs=4 work="${TMPDIR:-/tmp}/ember-compare"
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base="$2"; shift 2 ;;
    --paths) paths="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --scenes) scenes="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "compare_bot_runs: unknown option $1 (see the top of $0)" >&2; exit 2 ;;
  esac
done
git -C "$root" rev-parse --verify -q "$base^{commit}" >/dev/null ||
  { echo "compare_bot_runs: '$base' is no commit" >&2; exit 2; }

# The old tree: the working tree's files, then PATHSPEC as REV has it (files REV lacks are gone,
# files only REV has are added). It is staged afresh and only what changed since the last
# comparison is copied over, so that make rebuilds just that.
stage="$work/old-stage" old="$work/old-src"
rm -rf "$stage"
mkdir -p "$stage" "$old"
git -C "$root" ls-files -z --cached --others --exclude-standard |
  tar -C "$root" -cf - --ignore-failed-read --null -T - | tar -C "$stage" -xf -
# shellcheck disable=SC2086  # PATHSPEC is a list of patterns
(cd "$stage" && git -C "$root" ls-files -z --cached --others --exclude-standard -- $paths |
  xargs -0 -r rm -f)
# shellcheck disable=SC2086  # only the files REV has: a pathspec it lacks would stop git archive
git -C "$root" ls-tree -r -z --name-only "$base" -- $paths |
  xargs -0 -r git -C "$root" archive "$base" -- | tar -x -C "$stage"
python3 - "$stage" "$old" <<'EOF'
import filecmp, os, shutil, sys
stage, old = sys.argv[1], sys.argv[2]
def files(top):
    return {os.path.relpath(os.path.join(d, n), top) for d, _, ns in os.walk(top) for n in ns}
want, have = files(stage), files(old)
for f in have - want:
    os.remove(os.path.join(old, f))
for f in want:
    src, dst = os.path.join(stage, f), os.path.join(old, f)
    if f not in have or not filecmp.cmp(src, dst, shallow=False):
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst)
        os.utime(dst)  # newer than what was built from the file it replaces
EOF

build() {  # source dir, build dir
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DEMBER_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" >/dev/null
  cmake --build "$2" -j"$jobs" --target emberstone >/dev/null
}
echo "compare_bot_runs: building new (working tree) and old ($paths from $base)"
build "$root" "$work/new-build"
build "$old" "$work/old-build"

if [ -z "$scenes" ]; then
  scenes=$("$work/new-build/emberstone" --headless --list-scenes |
    awk '$2 ~ /^(Level|Fire)[0-9]+$/ {print $2}' | tr '\n' ' ')
fi
runs="$work/runs"
rm -rf "$runs"
mkdir -p "$runs"
for s in $scenes; do
  for seed in $(seq 1 "$seeds"); do echo "$s $seed"; done
done >"$runs/cases"

play() {  # scene seed: both builds, each with a fresh store
  local s="$1" seed="$2" side
  for side in old new; do
    local d="$runs/$side-$s-$seed"
    mkdir -p "$d.data"
    "$work/$side-build/emberstone" --headless --autoplay --scene "$s" --seed "$seed" \
      --data-dir "$d.data" --dump "$d.json" >"$d.out" 2>&1 || true
  done
}
export -f play
export work runs
xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1"' <"$runs/cases"

python3 - "$runs" <<'EOF'
import json, sys
runs = sys.argv[1]
cases = [l.split() for l in open(f"{runs}/cases")]
def load(side, s, seed):
    try:
        with open(f"{runs}/{side}-{s}-{seed}.json") as f:
            d = json.load(f)
    except (OSError, ValueError) as e:
        return {"error": str(e)}
    d.pop("realtime", None)
    return d
def first_diff(a, b, path=""):
    if type(a) != type(b):
        return path or "/"
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                return f"{path}/{k}"
            d = first_diff(a[k], b[k], f"{path}/{k}")
            if d:
                return d
    elif isinstance(a, list):
        for i, (x, y) in enumerate(zip(a, b)):
            d = first_diff(x, y, f"{path}[{i}]")
            if d:
                return d
        if len(a) != len(b):
            return f"{path}[{min(len(a), len(b))}] (lengths {len(a)}, {len(b)})"
    elif a != b:
        return path
    return None
differ = 0
for s, seed in cases:
    a, b = load("old", s, seed), load("new", s, seed)
    if a != b:
        differ += 1
        out = open(f"{runs}/new-{s}-{seed}.out").read().strip()
        print(f"differs: {s} seed {seed} at {first_diff(a, b)} (new: {out})")
print(f"compare_bot_runs: {differ} of {len(cases)} runs differ (dumps in {runs})")
sys.exit(1 if differ else 0)
EOF
