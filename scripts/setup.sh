#!/usr/bin/env bash
# Installs the Debian packages the game needs (skipping what is already there), then configures and
# builds. Usage: scripts/setup.sh [release|asan|tsan|tsan-game]   (default: release)
# (dpkg-dev and file make the Debian package; strace, desktop-file-utils, appstream and lintian
# check the installed game and the package in the tests.)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

packages=(cmake g++ pkg-config libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libglm-dev
  libbullet-dev librecast-dev libsqlite3-dev libstb-dev libgtest-dev libgmock-dev
  libbenchmark-dev xvfb xauth libgl1-mesa-dri clang libclang-rt-14-dev clang-format python3
  dpkg-dev file strace desktop-file-utils appstream lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

flags=()
[ "${CI:-}" = "true" ] && flags+=(-DBRAWLER_WERROR=ON)
cmake --preset "$preset" "${flags[@]}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
