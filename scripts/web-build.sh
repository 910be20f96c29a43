#!/usr/bin/env bash
# Builds the browser build in build-web/: the page (build-web/page/) and the same game for node
# (build-web/brawler.js, which the console-script suite runs). Installs what it needs with apt-get
# (Debian's emscripten, node, chromium, and the tools the libraries' builds use), builds the libraries once
# into the user's cache (scripts/web-deps.sh), and takes the baked content from the native build.
# Usage: scripts/web-build.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# chromium: the page's tests (scripts/web-test.sh) and a browser to play in.
packages=(emscripten dpkg-dev tcl cmake g++ pkg-config chromium)
command -v node >/dev/null || packages+=(nodejs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "web-build: installing ${missing[*]}" >&2
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
# Emscripten's helper scripts look for Debian's node modules (acorn) here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Content is baked once, natively, and the same files ship to both builds.
if [ ! -f build/CMakeCache.txt ]; then
  scripts/setup.sh release
fi
cmake --build build --target brawler_sounds brawler_navmeshes brawler_meshes -j "${BRAWLER_JOBS:-$(nproc)}" >/dev/null

started=$SECONDS
prefix="$(scripts/web-deps.sh | tail -1)"
deps_seconds=$((SECONDS - started))

# The page ships its sounds compressed (IMA ADPCM, a quarter of the size; SDL reads it).
sounds=build-web/sounds
mkdir -p "$sounds"
python3 tools/soundgen/compress_wav.py build/generated/sounds "$sounds"

started=$SECONDS
cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBRAWLER_WEB_PREFIX="$prefix" \
  -DBRAWLER_WEB_GENERATED="$PWD/build/generated" -DBRAWLER_WEB_SOUNDS="$PWD/$sounds" >/dev/null
cmake --build build-web -j "${BRAWLER_JOBS:-$(nproc)}"
echo "web-build: libraries ${deps_seconds} s (0 when cached), build $((SECONDS - started)) s" >&2
