#!/usr/bin/env bash
# Builds the fuzzers of the asan preset (clang, libFuzzer, ASan + UBSan) and runs each fuzzer for a bounded time
# over its seed corpus and every input that once broke the game.
# Usage: scripts/fuzz.sh [SECONDS]   (per fuzzer, default 20)
# A crash leaves its input in build-asan/fuzz/findings/<target>/; once fixed, keep it in
# fuzz/regressions/<target>/ so the normal build's robust tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target fuzz_scene fuzz_console fuzz_store brawler
out=build-asan/fuzz
export BRAWLER_GENERATED="$PWD/build-asan/generated"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0
for t in scene console store; do
  work="$out/work/$t"; findings="$out/findings/$t"
  rm -rf "$work"; mkdir -p "$work" "$findings" "fuzz/regressions/$t"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1)
  case $t in
    scene) args+=(-max_len=16384 -dict=fuzz/dict/scene.dict) ;;
    console) args+=(-max_len=1024 -dict=fuzz/dict/console.dict) ;;
    store) args+=(-max_len=65536) ;;
  esac
  echo "== fuzz_$t for ${seconds}s"
  # New inputs go to the scratch folder first; the kept corpus only reads.
  if ! "$out/fuzz_$t" "${args[@]}" "$work" "fuzz/corpus/$t" "fuzz/regressions/$t" >"$out/$t.log" 2>&1; then
    status=1
    echo "fuzz_$t found a problem (log: $out/$t.log, input in $findings/):"
    grep -E "ERROR|SUMMARY|fuzz case broken|runtime error" "$out/$t.log" | head -5
  else
    grep -E "stat::number_of_executed_units|cov:" "$out/$t.log" | tail -2
  fi
done
exit $status
