#!/usr/bin/env bash
# Builds the game's Debian package, brawler_<version>_<arch>.deb, with CPack from the same rules as
# `cmake --install`; its dependencies are read off the shared libraries the game links
# (dpkg-shlibdeps, from dpkg-dev). Prints the package's path.
# Usage: scripts/package.sh [--no-build] [BUILD_DIR [OUT_DIR]]
#   BUILD_DIR  a configured build tree (default: build, the release preset, set up and built here)
#   OUT_DIR    where the package goes (default: BUILD_DIR/package)
#   --no-build package the tree as it is (the tests do, while other tests run its programs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=1
if [ "${1:-}" = "--no-build" ]; then
  build=0
  shift
fi
dir="${1:-build}"
out="${2:-$dir/package}"
if [ "$build" = 1 ]; then
  if [ "$dir" = "build" ]; then
    scripts/setup.sh release
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
fi
if [ ! -f "$dir/CPackConfig.cmake" ]; then
  echo "package: $dir is not a configured build tree (no CPackConfig.cmake)" >&2
  exit 1
fi
if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "package: dpkg-shlibdeps is missing (apt-get install dpkg-dev, or run scripts/setup.sh)" >&2
  exit 1
fi
mkdir -p "$out"
if ! cpack --config "$dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  exit 1
fi
rm -rf "$out/_CPack_Packages"
ls "$out"/brawler_*.deb
