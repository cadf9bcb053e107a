#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, SDL2_ttf with freetype, SDL2_mixer for WAV,
# SDL2_image for PNG saving, Box2D, nlohmann-json) with Emscripten from Debian's source
# packages, into a prefix cached outside the checkout and keyed by the package versions and
# this script. Prints the prefix on the last line of standard output.
#
#   tools/web_deps.sh            # build when missing (SDL2's configure alone takes minutes)
#   EMBER_WEB_CACHE=DIR ...      # where the prefixes live (default ~/.cache/emberstone-web)
#
# Emscripten's own ports download from the internet; these are built from Debian's sources.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${EMBER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/emberstone-web}
jobs=${EMBER_JOBS:-4}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
log() { echo "web_deps: $*" >&2; }

# Source packages in dependency order.
pkgs=(nlohmann-json3 box2d freetype libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image)

# apt-get source needs deb-src entries: mirror Debian's binary list.
src_list=/etc/apt/sources.list.d/debian-src.sources
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  if [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    log "adding deb-src entries ($src_list)"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee "$src_list" >/dev/null
  elif [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee "$src_list.list" >/dev/null
  fi
  $sudo apt-get update -qq
fi

version() {
  apt-cache showsrc --only-source "$1" | awk '/^Version:/{print $2}' | sort -V | tail -1
}
stamp=""
for p in "${pkgs[@]}"; do
  v=$(version "$p")
  [ -n "$v" ] || { log "no source package $p (is a deb-src entry set?)"; exit 1; }
  stamp+="$p=$v"$'\n'
done
key=$( (printf '%s' "$stamp"; emcc --version | head -1; sha256sum <"$here/web_deps.sh") |
  sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
work=$cache/build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log "building into $prefix"
log "versions: $(echo "$stamp" | tr '\n' ' ')"
cd "$work"
for p in "${pkgs[@]}"; do
  apt-get source -qq "$p=$(version "$p")" >"$work/$p.fetch.log" 2>&1 ||
    { cat "$work/$p.fetch.log" >&2; exit 1; }
done

# One configure, build and install of a CMake project.
build() {
  local name=$1 dir=$2
  shift 2
  log "$name"
  local t0=$SECONDS
  emcmake cmake -S "$dir" -B "$work/b-$name" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/b-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/b-$name" >>"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log" >&2; log "$name failed (log: $work/$name.log)"; exit 1; }
  log "$name done in $((SECONDS - t0)) s"
}
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

build json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
build box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# No threads: pthreads in the browser need SharedArrayBuffer and cross-origin isolation.
build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
# The game synthesises its own PCM and hands it over as WAV: no music formats.
build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON
# Only for saving screenshots: PNG through the bundled encoder, no image libraries.
build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

printf '%s' "$stamp" >"$prefix/.complete"
rm -rf "$work"
# Older prefixes of other versions are no longer used.
find "$cache" -mindepth 1 -maxdepth 1 ! -name "$key" -exec rm -rf {} +
log "done"
echo "$prefix"
