#!/usr/bin/env bash
# Records a scripted session headless with --record, then plays the recording back in the window
# while the display runs at 30, 60 and 144 pictures per second (--display-hz): every playback must
# end as the recorded session did (the fight, every saved entry, the progress writes in order),
# because the world always advances in frames of the fixed frame time, whatever the display does.
# Runs on the display it is given (CTest starts one with tests/support/with_display.sh).
# Usage: run_rates.sh BRAWLER SESSION OUTCOME WORKDIR. Exits 77 (skipped) when no window can be
# opened, 1 instead when CI=true.
set -u
brawler="$1"; session="$2"; outcome="$3"; work="$4"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
queries=$(grep -c -v -E '^\s*(#|$)' "$outcome")
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The software renderer's threads would take every core of a loaded machine.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

# The outcome's answers, and of its last line (`log`) the hits and the progress writes, in order.
results() {
  tail -n "$queries" "$1" | head -n -1
  tail -n 1 "$1" | sed -e 's/ | /\n/g' | grep -E '^(progress|health): '
}

{ echo log; cat "$session" "$outcome"; } >original.script
if ! "$brawler" --headless --ad-pacing 0 --script original.script --store "$work/original.db" --settings "$work/settings.json" \
    --record recorded.script >original.out 2>original.err; then
  echo "the recorded session failed"; tail -n 20 original.err; exit 1
fi
results original.out >original.results
[ "$(grep -c '^health: ' original.results)" -ge 2 ] || { echo "the session landed too few blows to compare"; exit 1; }
{ grep -v '^quit$' recorded.script; cat "$outcome"; } >replay.script

status=0
for hz in 30 60 144; do
  "$brawler" --ad-pacing 0 --display-hz "$hz" --width 320 --height 320 --script replay.script --store "$work/at$hz.db" \
    --settings "$work/settings.json" >"at$hz.out" 2>"at$hz.err"
  rc=$?
  if grep -qE "cannot start video|cannot open window|cannot create OpenGL" "at$hz.err"; then
    echo "no window could be opened on display '${DISPLAY:-}'"; tail -n 5 "at$hz.err"
    [ "${CI:-}" = true ] && exit 1
    exit 77
  fi
  if [ $rc -ne 0 ]; then echo "the replay at $hz Hz failed (exit $rc)"; tail -n 20 "at$hz.err"; status=1; continue; fi
  results "at$hz.out" >"at$hz.results"
  if ! diff original.results "at$hz.results"; then
    echo "the replay at $hz Hz ended differently (< recorded session, > replay)"; status=1
  fi
done
[ $status -eq 0 ] || echo "files kept in $work"
exit $status
