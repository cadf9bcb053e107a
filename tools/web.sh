#!/usr/bin/env bash
# Builds the browser build into a folder: OUTDIR/index.html with emberstone.js, .wasm and .data,
# the page's script, manifest, icons and service worker. OUTDIR may already exist.
#
#   tools/web.sh OUTDIR                    build
#   tools/web.sh --serve OUTDIR            build, then serve OUTDIR on 127.0.0.1 (prints the address)
#   tools/web.sh --serve --host 0.0.0.0 --port 8000 OUTDIR   serve to phones on the same network
#
# The libraries are built once from Debian's sources (tools/web_deps.sh, cached outside the
# checkout); the game builds in build-web/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=0 host=127.0.0.1 port=0 out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --host) host=$2; shift ;;
    --port) port=$2; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "web.sh: unknown option $1" >&2; exit 2 ;;
    *) out=$1 ;;
  esac
  shift
done
[ -n "$out" ] || { echo "usage: tools/web.sh [--serve [--host ADDR] [--port N]] OUTDIR" >&2; exit 2; }

"$root/tools/setup.sh" --web
prefix=$("$root/tools/web_deps.sh" | tail -1)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${EMBER_JOBS:-4}
launcher=()
# Paths relative to the checkout, so that a fresh clone elsewhere (CI) hits the same cache.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache) &&
  export CCACHE_BASEDIR=$root
emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "${launcher[@]}" >/dev/null
cmake --build "$root/build-web" -j"$jobs"

mkdir -p "$out"
cp "$root"/build-web/emberstone.{js,wasm,data} "$out/"
# Debian's binaryen shrinks the .wasm further where it takes this build's features.
if command -v wasm-opt >/dev/null &&
   wasm-opt -Oz --enable-mutable-globals --enable-sign-ext --enable-bulk-memory \
     "$out/emberstone.wasm" -o "$out/emberstone.opt.wasm" 2>"$out/wasm-opt.log"; then
  mv "$out/emberstone.opt.wasm" "$out/emberstone.wasm"
  rm -f "$out/wasm-opt.log"
else
  rm -f "$out/emberstone.opt.wasm"
  [ -s "$out/wasm-opt.log" ] && echo "web.sh: wasm-opt left the .wasm as it was (see $out/wasm-opt.log)"
fi
cp "$root"/web/{index.html,page.js,sound.js,sw.js,manifest.webmanifest,icon-192.png,icon-512.png} "$out/"
# The build's version and file list go into the page (its loading bar) and the service worker
# (its cache, named by the version, so that a new build installs beside the old one).
python3 "$root/web/stamp.py" "$out"
for f in emberstone.wasm emberstone.data emberstone.js index.html page.js; do
  gzip -9 -n -c "$out/$f" >"$out/$f.gz"
  if command -v brotli >/dev/null; then brotli -q 11 -f -o "$out/$f.br" "$out/$f"; fi
done
for f in emberstone.wasm emberstone.data emberstone.js; do
  raw=$(stat -c %s "$out/$f") gz=$(stat -c %s "$out/$f.gz")
  br=$([ -f "$out/$f.br" ] && stat -c %s "$out/$f.br" || echo -)
  echo "web.sh: $f $raw bytes, $gz gzipped, $br brotli"
done
echo "web.sh: built $out/index.html"

if [ "$serve" = 1 ]; then
  exec python3 "$root/web/serve.py" --host "$host" --port "$port" "$out"
fi
