#!/usr/bin/env bash
# The browser build's tests: builds it (scripts/web-build.sh), then runs the console-script suite
# under node and the page's tests in Debian's chromium (headless, WebGL2 on SwiftShader).
# Needs the native release build (build/) for the baked content and the screenshot checker.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/web-build.sh
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
built=$SECONDS
ctest --test-dir build-web -L "script|web" -j "$(nproc)" --output-on-failure
echo "web-test: build $((built - started)) s, tests $((SECONDS - built)) s" >&2
