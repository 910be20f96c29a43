#!/usr/bin/env bash
# Records a scripted session headless with --record, plays the recording back headless against a
# save file that holds other progress, and compares what both left: the fight, every saved entry
# and the progress writes in order. Also checks the recording is made of input lines only.
# Usage: run_replay.sh BRAWLER SESSION OUTCOME WORKDIR (the run's files go in WORKDIR.XXXXXX, its
# own even when two runs of the suite go at once; removed when it passes)
set -u
brawler="$1"; session="$2"; outcome="$3"
name=$(basename "$session" .session)
mkdir -p "$(dirname "$4")"
work=$(mktemp -d "$4.XXXXXX") || exit 1
queries=$(grep -c -v -E '^\s*(#|$)' "$outcome")

# The outcome's last line is `log`: of it, only the progress writes are compared, in order.
results() {
  tail -n "$queries" "$1" | head -n -1
  tail -n 1 "$1" | sed -e 's/ | /\n/g' | grep '^progress: '
}

{ echo log; cat "$session" "$outcome"; } >"$work/original.script"
if ! "$brawler" --headless --ad-pacing 0 --script "$work/original.script" --store "$work/original.db" \
    --settings "$work/settings.json" --record "$work/recorded.script" >"$work/original.out" 2>"$work/original.err"; then
  echo "the recorded session failed"; tail -n 20 "$work/original.err"; exit 1
fi

{ grep -v '^quit$' "$work/recorded.script"; cat "$outcome"; } >"$work/replay.script"
printf 'store set SavedCoins 999\nstore set SavedLevelsUnlocked 7\nstore set SavedConsentAnswered 0\n' >"$work/other.script"
"$brawler" --headless --ad-pacing 0 --script "$work/other.script" --store "$work/replay.db" --settings "$work/settings.json" >/dev/null 2>&1
if ! "$brawler" --headless --ad-pacing 0 --script "$work/replay.script" --store "$work/replay.db" \
    --settings "$work/settings.json" >"$work/replay.out" 2>"$work/replay.err"; then
  echo "the replay failed; its failing lines:"
  paste -d'\t' <(grep -v -E '^\s*(#|$)' "$work/replay.script") "$work/replay.out" | grep -P '\terror:' | head
  exit 1
fi

status=0
if ! diff <(results "$work/original.out") <(results "$work/replay.out"); then
  echo "the replay of $name ended differently (< recorded session, > replay)"; status=1
fi
if ! results "$work/original.out" | grep -q '^progress: '; then
  echo "the session made no progress writes to compare"; status=1
fi
# Nothing but the header, inputs and frames.
if grep -v -E '^(#.*|seed [0-9]+|dt [0-9.e-]+|overlay (autoplay (on|off)|close)|store set Saved[A-Za-z0-9]+ -?[0-9]+|settings shield (hold|toggle)|launch|step [0-9]+|(click|press|release) [A-Za-z0-9/_]+|(joystick|look|lookdrag) [-0-9.e]+ [-0-9.e]+|ads (watch|skip|fail)|ads pacing (off|[0-9.e]+)|quit)$' "$work/recorded.script"; then
  echo "the recording holds lines that are no input"; status=1
fi
[ "$(tail -n 1 "$work/recorded.script")" = quit ] || { echo "the recording does not end with quit"; status=1; }
if [ $status -eq 0 ]; then rm -rf "$work"; else echo "files kept in $work"; fi
exit $status
