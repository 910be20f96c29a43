#!/usr/bin/env bash
# Builds and runs the whole test suite: the release build, a check that the generated fight scene
# and arenas are what tools/scenegen/gameplay.py makes, that every C++ file is formatted and that no
# include crosses a layer (scripts/layer-check.sh), the release build's tests, the browser build's
# (the console scripts under node, the page in chromium),
# then the ASan+UBSan build (clang, with float-cast-overflow), which also makes the fuzzers: bounded
# fuzzing of the scene loader, the console and the save file, then the sanitizer build's tests, and
# last ThreadSanitizer (the store writes on a thread of its own): the store's tests, then the
# headless game's robustness tests, which play whole sessions with the game built under it (a
# few minutes together: only the store, then only the headless game, is built).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
python3 tools/scenegen/gameplay.py --check
scripts/format-check.sh
scripts/layer-check.sh
ctest --preset release -j "$(nproc)"
scripts/web-test.sh
scripts/setup.sh asan
scripts/fuzz.sh 15
ctest --preset asan -j "$(nproc)" -LE "desktop|slow"
scripts/setup.sh tsan
ctest --preset tsan -j "$(nproc)"
scripts/setup.sh tsan-game
ctest --preset tsan-game -j "$(nproc)"
