#!/usr/bin/env bash
# Reruns every content generator (tools/make_*.py) and fails when what they write differs from
# what is checked in, when a generated file is not checked in, when two generators write the
# same file, or when a scene file has no generator.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export EMBER_GEN_LOG=$log
for g in tools/make_*.py; do
  python3 "$g" >/dev/null
done
fail=0
dups=$(cut -f2 "$log" | sort | uniq -d)
if [ -n "$dups" ]; then
  echo "regen: written by more than one generator:"
  for f in $dups; do grep -P "\t$f\$" "$log" | sed 's/^/  /'; done
  fail=1
fi
orphans=$(comm -23 <(git ls-files content/scenes | sort) <(cut -f2 "$log" | sort -u))
if [ -n "$orphans" ]; then
  echo "regen: scene files no generator writes (remove them or generate them):"
  echo "$orphans" | sed 's/^/  /'
  fail=1
fi
untracked=$(git ls-files --others --exclude-standard -- $(cut -f2 "$log" | sort -u))
if [ -n "$untracked" ]; then
  echo "regen: generated files not checked in (git add them):"
  echo "$untracked" | sed 's/^/  /'
  fail=1
fi
if ! git diff --exit-code --stat -- content web; then
  echo "regen: the generators now write the files above differently from what is checked in:"
  echo "  commit them as regenerated, or change the generator instead of the file"
  fail=1
fi
[ $fail -eq 0 ] && echo "regen: $(cut -f2 "$log" | sort -u | wc -l) generated files, as checked in"
exit $fail
