#!/usr/bin/env bash
# Plays one console script in the windowed game on the display it is given (CTest starts one per
# test with tests/support/with_display.sh), then runs every "#check IMAGE CHECK ARGS" line of the
# script on the screenshots it took.
# Usage: run_e2e.sh BRAWLER SHOTCHECK SCRIPT WORKDIR. Exits 77 (skipped) when no window can be
# opened, 1 instead when CI=true. The run has a folder of its own (WORKDIR.XXXXXX, so that two
# runs of the suite at once never share one); the latest passing run's is renamed WORKDIR.
set -u
brawler="$1"; checker="$2"; script="$3"; last="$4"
name=$(basename "$script" .script)
mkdir -p "$(dirname "$last")"
work=$(mktemp -d "$last.XXXXXX") || exit 1
cd "$work" || exit 1
# A save file and a settings file of its own: the run never reads or changes the user's. A
# "#options ARGS" line gives the game more options (a window size).
read -r -a options < <(sed -n 's/^#options //p' "$script" | head -n 1)
run=("$brawler" --ad-pacing 0 --script "$script" --store "$work/$name.db" --settings "$work/$name.settings.json" "${options[@]}")
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"${run[@]}" >"$name.out" 2>"$name.err"
rc=$?
if grep -qE "cannot start video|cannot open window|cannot create OpenGL" "$name.err"; then
  echo "no window could be opened on display '${DISPLAY:-}'"
  tail -n 5 "$name.err"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
if [ $rc -ne 0 ]; then
  echo "script $name failed (exit $rc); its output, with the failing lines marked:"
  paste -d'\t' <(grep -v -E '^\s*(#|$)' "$script") "$name.out" |
    awk -F'\t' '{ mark = ($2 ~ /^error:/) ? ">> " : "   "; print mark $1 "  =>  " $2 }'
  echo "--- log (stderr, last 30 lines) ---"
  tail -n 30 "$name.err"
  exit $rc
fi
status=0
while read -r _ image args; do
  # shellcheck disable=SC2086 # the check's arguments are words
  "$checker" "$image" $args || status=1
done < <(grep -E '^#check ' "$script")
if [ $status -eq 0 ]; then
  # The shots of the latest passing run stay at one place to look at; a run at the same time may
  # have put its own there first, and then it keeps it.
  rm -rf "$last.old.$$"
  { [ -e "$last" ] && mv -T "$last" "$last.old.$$" 2>/dev/null; } ; mv -T "$work" "$last" 2>/dev/null || rm -rf "$work"
  rm -rf "$last.old.$$"
else
  echo "screenshots kept in $work"
fi
exit $status
