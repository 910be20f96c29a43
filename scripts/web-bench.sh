#!/usr/bin/env bash
# Frames per second of the browser build in a fight at a phone's size, pixel ratios 1 and 3, each
# graphics preset and the automatic choice (bench/web_fps.mjs), with the page built first
# (scripts/web-build.sh, its output in build-web/build.log). A figure, not a test: software WebGL
# shares this machine's processors with whatever else runs.
# Usage: scripts/web-bench.sh [SECONDS]   (the measure of each row; default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-web
if ! scripts/web-build.sh >build-web/build.log 2>&1; then
  tail -n 25 build-web/build.log >&2
  exit 1
fi
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >/dev/null
node bench/web_fps.mjs build-web/page "${1:-5}"
