#!/usr/bin/env bash
# Runs one console script headless against a fresh save file and a fresh settings file (never the
# player's own) in a folder of its own, so that two runs of the suite at once never share a file;
# passes when brawler exits 0. A failing run's folder is kept. Interstitials are unpaced, so a script
# sees every one the game asks for (a script about pacing switches it on with `ads pacing on`).
# Usage: run_script.sh BRAWLER SCRIPT WORKDIR   (BRAWLER may be the web build's brawler.js)
set -u
brawler="$1"; script="$2"; work="$3"
name=$(basename "$script" .script)
mkdir -p "$work"
run=$(mktemp -d "$work/$name.XXXXXX") || exit 1
out="$run/$name.out"
game=("$brawler")
# The web build's game is a node program.
[[ "$brawler" == *.js ]] && game=(node "$brawler")
"${game[@]}" --headless --ad-pacing 0 --script "$script" --store "$run/$name.db" --settings "$run/$name.settings.json" \
  >"$out" 2>"$run/$name.err"
rc=$?
if [ $rc -ne 0 ]; then
  echo "script $name failed (exit $rc); its output, with the failing lines marked:"
  paste -d'\t' <(grep -v -E '^\s*(#|$)' "$script") "$out" | awk -F'\t' '{ mark = ($2 ~ /^error:/) ? ">> " : "   "; print mark $1 "  =>  " $2 }'
  echo "--- log (stderr, last 30 lines) ---"
  tail -n 30 "$run/$name.err"
  echo "--- kept in $run"
else
  rm -rf "$run"
fi
exit $rc
