#!/usr/bin/env bash
# Builds the release preset and prints every speed and memory figure beside its budget, so a
# regression shows at a glance. Exit status 1 when a figure is over its budget.
# Usage: scripts/bench.sh [BUILD_DIR]   (default: the release preset's build/, set up and built first)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ge 1 ]; then
  build="$1"
  built() { cmake --build "$build" -j "$(nproc)"; }
else
  build=build
  built() { scripts/setup.sh release; }
fi
if ! built >"${TMPDIR:-/tmp}/brawler-bench-build.log" 2>&1; then
  tail -n 30 "${TMPDIR:-/tmp}/brawler-bench-build.log"
  exit 1
fi
bench="$build/bench"
over=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# figure AGGREGATE COLUMN UNIT EXE [ARGS...]: COLUMN (a time in UNIT, or a counter) of the
# AGGREGATE row (median, mean, or max where the benchmark computes it) of a Google Benchmark run;
# benchmarks without repetitions of their own get five. Allocations take the worst repetition: a
# frame that allocates once in five runs still allocates.
figure() {
  local aggregate="$1" column="$2" unit="$3"
  shift 3
  "$@" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    column_of "$aggregate" "$column" "$unit"
}

# column_of AGGREGATE COLUMN UNIT: the same, from a benchmark's CSV on standard input (one run of a
# benchmark read for several figures).
column_of() {
  awk -F, -v want="$2" -v unit="$3" -v agg="_$1" '
      /^name,/ { for (k = 1; k <= NF; ++k) { h = $k; gsub(/"/, "", h); col[h] = k }; next }
      !("name" in col) { next }
      { n = $1; gsub(/"/, "", n) }
      substr(n, length(n) - length(agg) + 1) == agg && !done {
        v = $(col[want])
        if (want == "real_time" || want == "cpu_time") {
          scale["ns"] = 1e-9; scale["us"] = 1e-6; scale["ms"] = 1e-3; scale["s"] = 1
          v = v * scale[$(col["time_unit"])] / scale[unit]
        }
        print v; done = 1
      }'
}

# instructions_per_frame EXE [ARGS...]: instructions per frame that callgrind counts inside
# EXE's countedFrames() while it plays `--frames=N` frames (the warm-up before them is not counted).
countedFrames=600
instructions_per_frame() {
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*countedFrames*' \
    --callgrind-out-file="$work/callgrind.out" "$@" --frames="$countedFrames" >/dev/null 2>"$work/callgrind.log" ||
    return 0
  awk -v n="$countedFrames" '/Collected :/ { printf "%d", $NF / n; exit }' "$work/callgrind.log"
}

# row LABEL VALUE UNIT BUDGET: one line of the table; BUDGET "-" is a figure for reference.
row() {
  local label="$1" value="$2" unit="$3" budget="$4" status shown
  if [ -z "$value" ]; then
    printf '%-44s %-16s %-18s %s\n' "$label" "failed" "" "FAILED"
    over=1
    return
  fi
  shown=$(awk -v v="$value" 'BEGIN { printf (v == int(v) || v >= 100) ? "%d" : "%.3g", v }')
  shown="$shown${unit:+ $unit}"
  if [ "$budget" = "-" ]; then
    printf '%-44s %-16s %s\n' "$label" "$shown" "(reference)"
    return
  fi
  if awk -v v="$value" -v b="$budget" 'BEGIN { exit !(v <= b) }'; then status=ok; else status=OVER; over=1; fi
  printf '%-44s %-16s %-18s %s\n' "$label" "$shown" "budget $budget${unit:+ $unit}" "$status"
}

missing() { printf '%-44s %-16s %-18s %s\n' "$1" "not built" "" "-"; }

if [ -x "$bench/fight_bench" ]; then
  # fight_bench takes the median and the 99th percentile over its own frames; the median of its
  # five runs is shown.
  fight=$("$bench/fight_bench" --benchmark_format=csv 2>/dev/null || true)
  pick() { printf '%s\n' "$fight" | column_of "$@"; }
  fightMedian=$(pick median median_frame_us "")
  # 1.5 times what Bullet and Detour alone take for this fight on the reference machine (28.9 us,
  # floor_bench below); the ratio row is the same check on any machine.
  row "gameplay frame (headless, bot fight), median" "$fightMedian" us 43
  row "gameplay frame (headless, bot fight), p99" "$(pick median p99_frame_us "")" us 100
  row "allocations per fight frame (worst run)" "$(pick max allocs_per_frame "")" "" 0
else
  missing "gameplay frame (headless, bot fight), median"
  missing "gameplay frame (headless, bot fight), p99"
  missing "allocations per fight frame (worst run)"
fi

# The floor of that frame: the same fight's physics and navigation calls replayed on the libraries
# alone (floor_bench, from a trace fight_bench writes). The game may cost half as much again.
if [ -x "$bench/floor_bench" ] && [ -x "$bench/fight_bench" ] &&
  "$bench/fight_bench" --trace="$work/fight.trace" >/dev/null 2>&1; then
  floor=$("$bench/floor_bench" --trace="$work/fight.trace" --benchmark_format=csv 2>/dev/null || true)
  pickfloor() { printf '%s\n' "$floor" | column_of "$@"; }
  floorMedian=$(pickfloor median median_frame_us "")
  row "  its floor (the libraries alone), median" "$floorMedian" us -
  row "  its floor, p99" "$(pickfloor median p99_frame_us "")" us -
  row "  floor answers unlike the game's (worst run)" "$(pickfloor max diverged "")" "" 0
  # A shared host's speed drifts by half within seconds, so a fight run and a floor run even side
  # by side can disagree by that much. The ratio compares the best repetitions (the frame's cost
  # with nobody else on the core) of three fight runs and three floor runs, taken in turns.
  bestFight="" bestFloor=""
  for _ in 1 2 3; do
    f=$("$bench/fight_bench" --benchmark_format=csv 2>/dev/null | column_of min median_frame_us "" || true)
    l=$("$bench/floor_bench" --trace="$work/fight.trace" --benchmark_format=csv 2>/dev/null |
      column_of min median_frame_us "" || true)
    bestFight=$(awk -v a="$bestFight" -v b="$f" 'BEGIN { print (a == "" || (b != "" && b < a)) ? b : a }')
    bestFloor=$(awk -v a="$bestFloor" -v b="$l" 'BEGIN { print (a == "" || (b != "" && b < a)) ? b : a }')
  done
  ratio=""
  if [ -n "$bestFight" ] && [ -n "$bestFloor" ]; then
    ratio=$(awk -v f="$bestFight" -v l="$bestFloor" 'BEGIN { if (l > 0) printf "%.3f", f / l }')
  fi
  row "  best fight frame, median of a run" "$bestFight" us -
  row "  best floor frame, median of a run" "$bestFloor" us -
  row "  fight frame / its floor, best runs" "$ratio" "" 1.5
  # The same comparison in instructions, which a busy or drifting host cannot move: callgrind counts
  # inside the measured frames alone (countedFrames in each, after the same warm-up).
  if command -v valgrind >/dev/null; then
    fightInstr=$(instructions_per_frame "$bench/fight_bench")
    floorInstr=$(instructions_per_frame "$bench/floor_bench" --trace="$work/fight.trace")
    instrRatio=""
    if [ -n "$fightInstr" ] && [ -n "$floorInstr" ]; then
      instrRatio=$(awk -v f="$fightInstr" -v l="$floorInstr" 'BEGIN { if (l > 0) printf "%.3f", f / l }')
    fi
    row "  instructions per fight frame (callgrind)" "$fightInstr" "" -
    row "  instructions per floor frame (callgrind)" "$floorInstr" "" -
    row "  fight / floor, in instructions" "$instrRatio" "" 1.5
  else
    missing "  instructions per frame (needs valgrind)"
  fi
else
  missing "  its floor (the libraries alone)"
fi

# An hour of one fight (fight_bench --long): the median frame and the resident set of its first and
# last ten minutes. Cost that piles up with play shows as a ratio above 1.
if [ -x "$bench/fight_bench" ]; then
  long=$("$bench/fight_bench" --long=60 2>/dev/null || true)
  span() { printf '%s\n' "$long" | awk -v which="$1" -v field="$2" '
      /^minutes/ { line = $0; if (first == "") first = line }
      END { l = (which == "first") ? first : line; split(l, w, /[:,] */)
            for (k in w) if (w[k] ~ field) { v = w[k]; gsub(/[^0-9.]/, "", v); print v } }'; }
  longFirst=$(span first "median frame")
  longLast=$(span last "median frame")
  row "long play: median frame, first ten minutes" "$longFirst" us -
  row "long play: median frame, last ten of sixty" "$longLast" us -
  row "long play: resident set after an hour" "$(span last resident)" MB -
  # Each minute starts from the same places, so the last minute costs what the first did unless
  # something piles up with play.
  minuteOf() { printf '%s\n' "$long" | awk -v which="$1" -v field="$2" '
      index($0, which " minute:") == 1 { split($0, w, /[:,] */)
        for (k in w) if (w[k] ~ field) { v = w[k]; gsub(/[^0-9.]/, "", v); print v } }'; }
  firstMinute=$(minuteOf first "median frame")
  lastMinute=$(minuteOf last "median frame")
  row "long play: median frame, first minute" "$firstMinute" us -
  row "long play: median frame, sixtieth minute" "$lastMinute" us -
  row "  last minute / first minute" "$(awk -v a="$lastMinute" -v b="$firstMinute" 'BEGIN { if (b > 0) printf "%.3f", a / b }')" "" 1.1
  row "long play: resident set, first minute" "$(minuteOf first resident)" MB -
  row "long play: resident set, sixtieth minute" "$(minuteOf last resident)" MB 24
fi

# The fight with 1 to 16 enemies (scale_bench): each count's frame against one enemy's, in thread
# CPU time and, where valgrind is, in instructions (which the machine's load cannot move).
if [ -x "$bench/scale_bench" ]; then
  scale=$("$bench/scale_bench" 2>/dev/null || true)
  scaleOf() { printf '%s\n' "$scale" | awk -v n="$1" -v col="$2" '$1 == n { print $col }'; }
  for n in 1 2 4 8 16; do
    budget=-
    [ "$n" = 4 ] && budget=3
    [ "$n" = 16 ] && budget=10
    row "fight with $n enemies: frame, median" "$(scaleOf "$n" 2)" us -
    [ "$n" = 1 ] || row "  against one enemy" "$(scaleOf "$n" 4)" "" "$budget"
    row "  frames that allocated, of 3,000" "$(scaleOf "$n" 6)" "" 0
  done
  if command -v valgrind >/dev/null; then
    one=$(instructions_per_frame "$bench/scale_bench" --enemies=1)
    for n in 4 16; do
      many=$(instructions_per_frame "$bench/scale_bench" --enemies="$n")
      budget=3
      [ "$n" = 16 ] && budget=10
      row "  $n enemies against one, in instructions" \
        "$(awk -v a="$many" -v b="$one" 'BEGIN { if (b > 0 && a > 0) printf "%.3f", a / b }')" "" "$budget"
    done
  fi
else
  missing "fight with 1 to 16 enemies (scale_bench)"
fi

load=$("$bench/scene_load_bench" --benchmark_format=csv --benchmark_report_aggregates_only=true 2>/dev/null || true)
pickload() { printf '%s\n' "$load" | column_of "$@"; }
row "Gameplay scene load, first (uncached), median" "$(pickload median real_time ms)" ms 10
row "  its first frame" "$(pickload median first_frame_ms "")" ms -
row "  the same load again (cached)" "$(pickload median cached_ms "")" ms -
row "process start to first menu frame, median" "$(figure median real_time ms "$bench/startup_bench")" ms 300

# Peak resident set of one whole session: launch, both first-launch screens, a fight won with
# the bot, the next level and home, then the game's own `mem` reading.
peak=$({ cat tests/scripts/session_win_and_home.script; echo mem; } |
  "$build/brawler" --headless --script - --store "$work/progress.db" --settings "$work/settings.json" \
    2>/dev/null | tail -n 1) || true
case "$peak" in *[!0-9.]* | "") peak="" ;; esac
row "peak memory, launch to a won level" "$peak" MB 64

# The drawn fight frame at 1280x720 at each graphics preset, on a virtual display of its own (Mesa's
# software rasterizer there): the low preset is the one meant for it, at 120 frames a second.
if [ -x "$bench/render_bench" ] && command -v xvfb-run >/dev/null; then
  drawn=$(xvfb-run -a -s "-screen 0 1280x720x24" "$bench/render_bench" 2>/dev/null || true)
  drawnMs() { printf '%s\n' "$drawn" | awk -v want="$1" 'index($0, want) == 1 { v = substr($0, 36); sub(/^ +/, "", v); split(v, f, " "); print f[1]; exit }'; }
  row "drawn fight frame, low preset, median" "$(drawnMs "fight frame low (median)")" ms 8.3
  row "drawn fight frame, medium preset, median" "$(drawnMs "fight frame medium (median)")" ms 16.7
  row "drawn fight frame, high preset, median" "$(drawnMs "fight frame high (median)")" ms -
  row "process start to first drawn frame, median" "$(drawnMs "start to first frame (median)")" ms 1000
else
  missing "drawn fight frame (needs render_bench and xvfb-run)"
fi

# The window's peak resident set at the low preset, 1280x720, after half a minute of the bot fight
# (the game's own `mem`), on a virtual display of its own.
if command -v xvfb-run >/dev/null; then
  printf '{"graphics": "low"}\n' >"$work/window-settings.json"
  windowPeak=$(printf '%s\n' "store set SavedConsentAnswered 1" "store set SavedDialogAnswered 2" "load Gameplay" \
    "step 30" "set @EnemyAi HealthScript.HitPoints 1000000" "set Fighters/Fighter0 HealthScript.HitPoints 1000000" \
    "bot on" "step 1800" "mem" |
    xvfb-run -a -s "-screen 0 1280x720x24" "$build/brawler" --script - --store "$work/window.db" \
      --settings "$work/window-settings.json" 2>/dev/null | tail -n 1) || true
  case "$windowPeak" in *[!0-9.]* | "") windowPeak="" ;; esac
  row "peak memory in the window, low preset, 1280x720" "$windowPeak" MB 128
fi

row "frame loop, 1000 objects x 3, median" "$(figure median real_time us "$bench/frame_bench")" us -
row "allocations per frame-loop frame (worst run)" "$(figure max allocs_per_frame "" "$bench/frame_bench")" "" 0

exit $over
