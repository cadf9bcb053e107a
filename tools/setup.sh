#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
#   tools/setup.sh         the native build and its tests
#   tools/setup.sh --web   also the browser build and its tests (Emscripten, binaryen's wasm-opt,
#                          brotli, fontTools, Chromium, Firefox ESR, WebKitGTK's WebDriver, Node)
set -euo pipefail
pkgs=(g++ cmake make pkg-config libbox2d-dev nlohmann-json3-dev libgtest-dev libgmock-dev
      libbenchmark-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
      fonts-dejavu-core xvfb xauth xdotool python3 git strace)
if [ "${1:-}" = "--web" ]; then
  pkgs+=(emscripten binaryen brotli fonttools dpkg-dev ccache chromium firefox-esr
        webkit2gtk-driver)
  # Node may come from elsewhere with its own npm (Debian's npm would conflict with it).
  command -v node >/dev/null || pkgs+=(nodejs)
  command -v npm >/dev/null || pkgs+=(npm)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "setup: installing ${#missing[@]} packages with apt-get"
# apt's and dpkg's progress goes to a log, shown only when they fail: CI's log gets one line a
# package.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { $sudo apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
         "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log"
  echo "setup: apt-get failed (its output above)"
  exit 1
fi
for p in "${missing[@]}"; do
  echo "setup: $p $(dpkg-query -W -f='${Version}' "$p" 2>/dev/null)"
done
