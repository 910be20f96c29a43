#!/usr/bin/env bash
# The game in a browser: installs what the browser build needs (Debian's emscripten, node and
# chromium, with apt-get), builds it (scripts/web-build.sh; its output goes to build-web/build.log)
# and serves the page, printing the address.
# Usage: scripts/web.sh [--host ADDR] [PORT]
#   PORT         default 8080; Ctrl-C stops serving
#   --host ADDR  listen on ADDR instead of 127.0.0.1 (0.0.0.0: every network of this machine), so a
#                phone on the same network can play
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
while (($#)); do
  case "$1" in
    --host) host="${2:?--host needs an address}"; shift 2 ;;
    --host=*) host="${1#--host=}"; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) port="$1"; shift ;;
  esac
done
[[ "$port" =~ ^[0-9]+$ ]] || { echo "web: the port must be a number, not '$port'" >&2; exit 2; }

mkdir -p build-web
log="$PWD/build-web/build.log"
echo "web: building the page (the build's output is in $log)" >&2
started=$SECONDS
if ! scripts/web-build.sh >"$log" 2>&1; then
  echo "web: the build failed; its last lines:" >&2
  tail -n 25 "$log" >&2
  exit 1
fi
size=$(du -ch build-web/page/index.{html,js,wasm,data} | tail -1 | cut -f1)
echo "web: built in $((SECONDS - started)) s ($(grep -h 'stamp.py: build' "$log" | tail -1 | sed 's/stamp.py: //'), $size before compression)" >&2
if [ "$host" != 127.0.0.1 ] && [ "$host" != localhost ] && [ "$host" != ::1 ]; then
  cat >&2 <<NOTE
web: serving on $host: every device that can reach this machine there can load the game's page
     and the files of build-web/page/ (nothing else of this machine: no listing, no other folder),
     without a password, for as long as this runs. Use it on a network you trust.
     A phone sees the page over plain http: the browser plays it, but keeps no offline copy and
     offers no install (those need https or 127.0.0.1).
NOTE
fi
exec node tests/web/serve.mjs build-web/page "$port" "$host"
