#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, so that window tests run side by side under
# `ctest -j` (and two suites at once) without racing for a display number.
# Usage: with_display.sh FIRST COMMAND [ARG...]
# FIRST (200-299) is where this test starts looking; a number another server holds is passed over
# (the server's own lock decides, so a lost race just moves on to the next number).
# Exits 77 (skipped) when no display can be started; with CI=true that is a failure (exit 1).
set -u
first="$1"; shift

no_display() {
  echo "no display: $1"
  if [ "${CI:-}" = true ]; then
    echo "CI=true: a window test that cannot get a display fails"
    exit 1
  fi
  exit 77
}

command -v Xvfb >/dev/null 2>&1 || no_display "Xvfb is not installed"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/brawler-display.XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

display=""
for ((try = 0; try < 100; try++)); do
  n=$((200 + (first - 200 + try) % 100))
  : >"$tmp/ready"
  # -displayfd: the server writes its number there once it accepts clients.
  Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp -displayfd 3 3>"$tmp/ready" 2>"$tmp/xvfb.err" &
  pid=$!
  # A loaded machine may take a while to start a server; one that lost the number exits at once.
  for ((k = 0; k < 1200; k++)); do
    if [ -s "$tmp/ready" ]; then
      display=":$n"
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$display" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
  else
    break
  fi
done
[ -n "$display" ] || no_display "no virtual display started (last attempt: $(tail -n 1 "$tmp/xvfb.err"))"

DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$@"
