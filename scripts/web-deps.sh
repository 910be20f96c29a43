#!/usr/bin/env bash
# Builds the libraries of the browser build with emscripten, once, from Debian's source packages
# (emscripten's own ports download at build time, which this build never does). The results go to
# ${XDG_CACHE_HOME:-~/.cache}/brawler-web/<key>/, the key naming the compiler, every source
# package's version and this script, so a later run (or CI on the same machine) reuses them.
# Prints the install prefix on its last line. Needs: emscripten, dpkg-dev, tcl (SQLite's generator).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

sources=(libsdl2 libsdl2-mixer bullet recastnavigation imgui googletest benchmark sqlite3)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# apt-get source needs deb-src entries; add them beside the machine's own deb entries when missing.
if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    src=/etc/apt/sources.list.d/brawler-deb-src.sources
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${as_root[@]}" tee "$src" >/dev/null
  else
    src=/etc/apt/sources.list.d/brawler-deb-src.list
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${as_root[@]}" tee "$src" >/dev/null
  fi
  echo "web-deps: added Debian's source entries ($src)" >&2
  "${as_root[@]}" apt-get update -qq
fi

emcc_version="$(emcc -dumpversion 2>/dev/null || emcc --version | head -1)"
dscs=()
for s in "${sources[@]}"; do
  dsc="$(apt-get source --print-uris -qq "$s" | awk '{ gsub(/\x27/, "", $2); print $2 }' | grep '\.dsc$' | head -1)"
  [ -n "$dsc" ] || { echo "web-deps: no source package $s" >&2; exit 1; }
  dscs+=("$dsc")
done
key="$( { echo "$emcc_version"; printf '%s\n' "${dscs[@]}"; cat "$0"; } | sha256sum | cut -c1-16)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/brawler-web"
prefix="$cache/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
work="$(mktemp -d "$cache/build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
jobs="$(nproc)"
toolchain="$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake"
[ -f "$toolchain" ] || toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
export EMCC_CFLAGS="${EMCC_CFLAGS:-}"
started=$SECONDS

fetch() {  # fetch SOURCE -> prints the unpacked folder
  local d="$work/$1"
  mkdir -p "$d"
  (cd "$d" && apt-get source -qq "$1" >/dev/null 2>&1)
  find "$d" -mindepth 1 -maxdepth 1 -type d | head -1
}

cmake_build() {  # cmake_build SRC [cmake options...]
  local src="$1"; shift
  cmake -S "$src" -B "$src/_web" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$src/_configure.log" 2>&1 || { tail -40 "$src/_configure.log" >&2; return 1; }
  cmake --build "$src/_web" -j "$jobs" >"$src/_build.log" 2>&1 || { tail -40 "$src/_build.log" >&2; return 1; }
  cmake --install "$src/_web" >/dev/null
}

step() { echo "web-deps: $1 ($((SECONDS - started)) s so far)" >&2; }

step "SDL2"
d="$(fetch libsdl2)"
cmake_build "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

step "SDL2_mixer (WAV only)"
d="$(fetch libsdl2-mixer)"
cmake_build "$d" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
# The static build writes no pkg-config file.
cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SDL2_mixer
Description: mixer library for SDL
Version: 2.6
Requires: sdl2
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
EOF

step "Bullet"
d="$(fetch bullet)"
cmake_build "$d" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
  -DUSE_DOUBLE_PRECISION=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF

step "Recast/Detour"
d="$(fetch recastnavigation)"
cmake_build "$d" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF

step "Dear ImGui"
d="$(fetch imgui)"
mkdir -p "$prefix/include/imgui" "$prefix/share/imgui"
(cd "$d" && for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
   em++ -O2 -c "$f.cpp" -o "$work/$f.o"
 done)
emar rcs "$prefix/lib/libimgui.a" "$work"/imgui*.o
cp "$d"/*.h "$prefix/include/imgui/"
cp -r "$d/backends" "$prefix/share/imgui/"

step "stb, glm (headers)"
# Header-only libraries are the same for every target: the installed ones are copied.
cp -r /usr/include/stb /usr/include/glm "$prefix/include/"
printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image.h>\n#include <stb_image_write.h>\n' >"$work/stb.c"
emcc -O2 -I"$prefix/include/stb" -c "$work/stb.c" -o "$work/stb.o"
emar rcs "$prefix/lib/libstb.a" "$work/stb.o"
for lib in stb imgui; do
  inc="$prefix/include/$lib"
  req=""; [ "$lib" = imgui ] && req="Requires: stb"
  printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: 0\n%s\nLibs: -L%s -l%s\nCflags: -I%s\n' \
    "$prefix" "$lib" "$lib" "$req" "$prefix/lib" "$lib" "$inc" >"$prefix/lib/pkgconfig/$lib.pc"
done

step "GoogleTest"
d="$(fetch googletest)"
cmake_build "$d" -Dgtest_disable_pthreads=ON

step "Google Benchmark"
d="$(fetch benchmark)"
version="$(basename "$d" | sed 's/^benchmark-//')"
cmake_build "$d" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
  -DGIT_VERSION="$version" -DHAVE_STD_REGEX=ON -DHAVE_POSIX_REGEX=OFF -DHAVE_STEADY_CLOCK=ON -DHAVE_THREAD_SAFETY_ATTRIBUTES=OFF

step "SQLite (amalgamation)"
d="$(fetch sqlite3)"
# The one-file source is generated by the host's tools, then compiled for the web.
(cd "$d" && mkdir -p _host && cd _host && ../configure >/dev/null 2>&1 && make -j "$jobs" sqlite3.c >/dev/null 2>&1)
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c "$d/_host/sqlite3.c" -o "$work/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$d/_host/sqlite3.h" "$d/_host/sqlite3ext.h" "$prefix/include/"
printf 'prefix=%s\nName: sqlite3\nDescription: SQLite\nVersion: 3\nLibs: -L%s -lsqlite3\nCflags: -I%s\n' \
  "$prefix" "$prefix/lib" "$prefix/include" >"$prefix/lib/pkgconfig/sqlite3.pc"

echo "$((SECONDS - started))" >"$prefix/.build-seconds"
touch "$prefix/.complete"
step "done"
echo "$prefix"
