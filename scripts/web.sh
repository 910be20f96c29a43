#!/usr/bin/env bash
# The game in a browser: installs what the browser build needs (Debian's emscripten, node and
# chromium, with apt-get), builds it (scripts/web-build.sh) and serves the page on 127.0.0.1,
# printing the address. Usage: scripts/web.sh [PORT]   (default 8080; Ctrl-C stops serving)
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
scripts/web-build.sh
echo "web: open the address below in a browser (a phone on the same machine, or chromium)" >&2
exec node tests/web/serve.mjs build-web/page "$port"
