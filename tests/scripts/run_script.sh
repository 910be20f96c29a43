#!/usr/bin/env bash
# Runs one console script headless against a fresh save file and a fresh settings file (never the
# player's own); passes when brawler exits 0.
# Usage: run_script.sh BRAWLER SCRIPT WORKDIR   (BRAWLER may be the web build's brawler.js)
set -u
brawler="$1"; script="$2"; work="$3"
name=$(basename "$script" .script)
mkdir -p "$work"
store="$work/$name.db"
rm -f "$store" "$store-wal" "$store-shm"
settings="$work/$name.settings.json"
rm -f "$settings"
out="$work/$name.out"
run=("$brawler")
# The web build's game is a node program.
[[ "$brawler" == *.js ]] && run=(node "$brawler")
"${run[@]}" --headless --script "$script" --store "$store" --settings "$settings" >"$out" 2>"$work/$name.err"
rc=$?
if [ $rc -ne 0 ]; then
  echo "script $name failed (exit $rc); its output, with the failing lines marked:"
  paste -d'\t' <(grep -v -E '^\s*(#|$)' "$script") "$out" | awk -F'\t' '{ mark = ($2 ~ /^error:/) ? ">> " : "   "; print mark $1 "  =>  " $2 }'
  echo "--- log (stderr, last 30 lines) ---"
  tail -n 30 "$work/$name.err"
fi
exit $rc
